#pragma once
#include <string>

#include "report/job.h"

namespace folio::report {

// Prints one report file with the job's options (its CPREV) and document name: job setup, logo,
// the control-code stream and the completion actions. In normal mode the caller ends the
// program with the outcome; the spooler goes on.
ReportOutcome IMPRIME(const std::string& cReportFile, double nCharSize, const JobVariables& job);

}  // namespace folio::report
