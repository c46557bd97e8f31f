// Placeholder until this back-end is built.
#include "engine/backends/backends.h"

namespace folio::engine {
std::unique_ptr<TPRINTBASE> makeRtfPrint() { return makeUnavailable("RTFPRINT"); }
}  // namespace folio::engine
