#pragma once
// A burst run (/BURST): the report cut into documents of their own, one per invoice, by the
// rules of BURST.INI, each named after its key and mailed to the address it carries. The report
// is read once to make the plan; only a plan that succeeded is printed, part by part, each part
// a document of its own from its first page to its last, with the logo rules of a job of its
// own. Nothing is written or sent when the settings or an expression fail.
#include <optional>
#include <string>

#include "report/job.h"

namespace folio::report {

// Why the options cannot burst (a preview, an output that writes no document file); nullopt
// when they can.
std::optional<std::string> burstRefusal(const JobOptions& options);

// Prints the report at `path` (named `cReportFile` by the job) part by part and mails the parts
// as the options and BURST.INI ask. Every part not mailed that should have been is MailFailed.
ReportOutcome burstReport(const std::string& path, const std::string& cReportFile, double nCharSize,
                          const JobVariables& job);

// --burst-plan: the plan's lines on stdout, one per part (pages, key, document, address);
// nothing is written or sent.
ReportOutcome showBurstPlan(const std::string& cReportFile, double nCharSize,
                            const JobVariables& job);

}  // namespace folio::report
