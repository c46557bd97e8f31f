#pragma once
// What the spooler says and writes for each report: the document named after the report when
// the user asks for it (FOLIOPRN_SPOOL_DOCUMENT), and the output a report went to, for the one
// stderr line per report that a service's journal keeps.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "report/job.h"

namespace folio::spool {

// FOLIOPRN_SPOOL_DOCUMENT: the document name of every spooled report, "{report}" standing for
// the report's file name, "{stamp}" for when it was printed and "{documents}" for the user's
// Documents folder; nullopt when unset or empty, and every report keeps the document name of
// the command line, as callers have always had it.
std::optional<std::string> spoolDocumentPattern();

// What a pattern's placeholders other than {report} stand for, for one report.
struct NameValues {
  std::string stamp;      // {stamp}: ReportStamps' text
  std::string documents;  // {documents}: the user's Documents folder, a host path
};

// The pattern filled in. {report} is the report's file name without its extension, made one
// safe file name (its other full stops become "_", so FACT.01.TXT and FACT.02.TXT stay apart).
std::string documentNameFor(std::string_view pattern, std::string_view reportName,
                            const NameValues& values = {});

// Whether the pattern's documents go under the Documents folder, which is then made if missing.
bool namesDocumentsFolder(std::string_view pattern);

// {stamp} for each report in turn: the local time as AAAAMMDD-HHMMSS, with " (2)", " (3)" ...
// for the second and later reports of one second, so that a DOS program that reuses one spool
// file name never has one document written over another.
class ReportStamps {
 public:
  std::string next(std::time_t now);

 private:
  std::string second_;  // the last report's second
  int inSecond_ = 0;    // reports stamped in it so far
};

// The output of the job, as a user would look for it: the document file of a file output, else
// the back-end and the printer or port the options name (Windows-1252).
std::string outputOf(const report::JobVariables& job);

}  // namespace folio::spool
