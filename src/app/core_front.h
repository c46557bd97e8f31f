#pragma once
// The core program's front: no windows and no Qt. A run that needs them (a screen, the
// spooler, a desktop printer's pages) is handed whole to the desktop program.
#include "app/front.h"

namespace folio::app {

// Whether a run with these options needs the desktop program.
bool needsDesktopProgram(const report::JobOptions& options);

class CoreFront final : public Front {
 public:
  std::optional<int> start(int& argc, char** argv, const report::JobOptions& options) override;
  void runForm1(const gui::Form1Setup& setup) override;
  void setTrayTooltip(std::string_view) override {}
};

}  // namespace folio::app
