// Placeholder until this back-end is built.
#include "engine/backends/backends.h"

namespace folio::engine {
std::unique_ptr<TPRINTBASE> makePdfPrint() { return makeUnavailable("PDFPRINT"); }
}  // namespace folio::engine
