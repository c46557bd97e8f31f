// Placeholder until the spooler is built.
#include "spool/imprimelote.h"

#include "platform/diagnostics.h"

namespace folio::spool {

report::ReportOutcome IMPRIMELOTE(const std::string&) {
  platform::diagnostic("el modo spooler no est\xE1 disponible en esta versi\xF3" "n");
  return report::ReportOutcome::EngineRefused;
}

}  // namespace folio::spool
