#pragma once
#include <string>

#include "report/job.h"

namespace folio::spool {

// The spooler: prints and deletes every report that arrives in the spool folder, with the
// options it was started with (the job's CPREV), until the program is released. Returns how it
// ended.
report::ReportOutcome IMPRIMELOTE(const report::JobVariables& job);

}  // namespace folio::spool
