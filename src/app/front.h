#pragma once
// What the program's start needs of its windows. The core program has none and hands a run
// that needs them to the desktop program; the desktop program has Qt's.
#include <optional>
#include <string_view>

#include "ui/form1.h"
#include "report/job_options.h"

namespace folio::app {

// Whether this run may draw with Qt, so that it needs the desktop program.
bool drawsWithQt(const report::JobOptions& options);

class Front {
 public:
  virtual ~Front() = default;

  // Once the options are read, before any box: makes ready what the run's windows need, or
  // hands the whole run to another program. An exit status when the run cannot go on here.
  virtual std::optional<int> start(int& argc, char** argv, const report::JobOptions& options) = 0;

  // The same once the command line is accepted, before the report is read, for what the job
  // itself needs (its output, the spooler).
  virtual std::optional<int> startJob(char** argv, const report::JobOptions& options) = 0;

  virtual void runForm1(const gui::Form1Setup& setup) = 0;

  // The spooler's notification icon; only the desktop program has one.
  virtual void setTrayTooltip(std::string_view cp1252Text) = 0;
};

}  // namespace folio::app
