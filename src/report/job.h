#pragma once
// The job variables: set once from the command line, read by every report of the run (in the
// spooler they persist from one spooled report to the next). They are passed to the operations
// that read them.
#include <string>

#include "report/job_options.h"

namespace folio::report {

struct JobVariables {
  std::string CFILEREPO;           // report file, upper-cased
  std::string reportAsGiven;       // report file as the command line wrote it
  std::string NFONTSIZE;           // characters per line, as given
  std::string reportName;          // what {report} names a burst run's parts after, when the
                                   // report file's own name is not it (standard input)
  std::string NOMBREDOC = "list";  // document name
  double NLETRA = 12;              // text font size in points
  JobOptions CPREV;                // the upper-cased option string, read once
};

// How one report ended, most serious last; the program's exit status follows from it.
enum class ReportOutcome {
  Done = 0,
  CommandLineRefused = 1,
  ReportNotFound = 2,
  EngineRefused = 3,  // lPrError: no printer, dialog cancelled, bad port
  OutputFailed = 4,   // the document could not be written or sent, or the report not read
  MailFailed = 5,
  Released,  // the program was released while the report ran ("Salir", a signal)
};

int exitStatus(ReportOutcome outcome);

}  // namespace folio::report
