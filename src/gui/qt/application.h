#pragma once
// The desktop program's own windows: the Qt application, the main window FORM_1 in its three
// shapes and the notification icon of the spooler. Free of Qt, so that its start needs none.
#include <memory>
#include <string_view>

#include "ui/form1.h"

namespace folio::gui {

// Whether the run may draw text with Qt's painter (a desktop printer's pages), or surely not.
enum class QtText { Maybe, Never };

// One per process, before any window. Without a screen (platform::headlessRequested()) Qt runs
// on its offscreen platform, or on one without fonts for a run that never draws text, and the
// headless Ui answers every box; otherwise the Qt Ui is installed. Installs the handler that
// processes pending window messages.
class Application {
 public:
  Application(int& argc, char** argv, QtText text = QtText::Maybe);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Defines FORM_1 in its shape, shows it when the shape is shown (never without a screen), runs
// onInit once and then releases FORM_1 if the job has not already done so.
void runForm1(const Form1Setup& setup);

// Releases FORM_1 and every window of the program and removes the notification icon; from then
// on processPendingMessages() returns false, so the running job stops at its next byte.
// Safe to call from the tray menu and more than once.
void releaseForm1();
bool form1Released();

// The notification icon's tooltip, cut at 127 characters.
void setTrayTooltip(std::string_view cp1252Text);

}  // namespace folio::gui
