// Placeholder until this back-end is built.
#include "engine/backends/backends.h"

namespace folio::engine {
std::unique_ptr<TPRINTBASE> makeDosPrint() { return makeUnavailable("DOSPRINT"); }
}  // namespace folio::engine
