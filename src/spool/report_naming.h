#pragma once
// What the spooler says and writes for each report: the document named after the report when
// the user asks for it (FOLIOPRN_SPOOL_DOCUMENT), and the output a report went to, for the one
// stderr line per report that a service's journal keeps.
#include <optional>
#include <string>
#include <string_view>

#include "report/job.h"

namespace folio::spool {

// FOLIOPRN_SPOOL_DOCUMENT: the document name of every spooled report, "{report}" standing for
// the report's file name; nullopt when unset or empty, and every report keeps the document name
// of the command line, as callers have always had it.
std::optional<std::string> spoolDocumentPattern();

// The pattern with {report} filled in: the report's file name without its extension, made one
// safe file name (its other full stops become "_", so FACT.01.TXT and FACT.02.TXT stay apart).
std::string documentNameFor(std::string_view pattern, std::string_view reportName);

// The output of the job, as a user would look for it: the document file of a file output (the
// folder of the parts in a burst run), else the back-end and the printer or port the options
// name (Windows-1252).
std::string outputOf(const report::JobVariables& job);

}  // namespace folio::spool
