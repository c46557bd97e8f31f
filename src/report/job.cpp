/*
 * Maps a report's outcome to the exit status: Released, enumerator 6, gives 0 like Done, while
 * MailFailed gives 5.
 */
#include "report/job.h"

namespace folio::report {

int exitStatus(ReportOutcome outcome) {
  return outcome == ReportOutcome::Released ? 0 : static_cast<int>(outcome);
}

}  // namespace folio::report
