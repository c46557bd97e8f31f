#pragma once
// The core program's front: no windows and no Qt. A run that needs them (a screen, the
// spooler, a desktop printer's pages) is handed whole to the desktop program.
#include "app/front.h"

namespace folio::app {

class CoreFront final : public Front {
 public:
  // With a screen every box is a window: the whole run goes to the desktop program.
  std::optional<int> start(int& argc, char** argv, const report::JobOptions& options) override;
  // Without one, the usage line and a refused command line are stderr lines the core writes
  // itself; only a job drawn by Qt, or the spooler, goes to the desktop program.
  std::optional<int> startJob(char** argv, const report::JobOptions& options) override;
  void runForm1(const gui::Form1Setup& setup) override;
  void setTrayTooltip(std::string_view) override {}
};

}  // namespace folio::app
