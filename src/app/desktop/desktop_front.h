/*
 * Carries a job through in its own process: start() builds the Qt objects, which live as long as
 * the front, and the other calls pass straight to gui.
 */
#pragma once
// The desktop program's front: Qt's application, windows, tray icon and printers.
#include <memory>

#include "app/front.h"
#include "gui/qt/application.h"
#include "gui/qt/printing/qt_printing.h"

namespace folio::app {

class DesktopFront final : public Front {
 public:
  std::optional<int> start(int& argc, char** argv, const report::JobOptions& options) override;
  std::optional<int> startJob(char**, const report::JobOptions&) override { return std::nullopt; }
  void runForm1(const gui::Form1Setup& setup) override { gui::runForm1(setup); }
  void setTrayTooltip(std::string_view text) override { gui::setTrayTooltip(text); }

 private:
  // Declared before printing_, so it is destroyed after it.
  std::unique_ptr<gui::Application> application_;
  std::unique_ptr<gui::QtPrinting> printing_;
};

}  // namespace folio::app
