// Placeholder until this back-end is built.
#include "engine/backends/backends.h"

namespace folio::engine {
std::unique_ptr<TPRINTBASE> makeSpreadsheetPrint() { return makeUnavailable("SPREADSHEETPRINT"); }
}  // namespace folio::engine
