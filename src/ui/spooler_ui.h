#pragma once
// The spooler's boxes on a screen. A spooler runs unattended: a stop box would hold every
// report after it until someone clicked, so a failure becomes a notification beside the tray
// icon and its stderr line, and the next report is taken at once. Information boxes (the usage
// box of "Acerca", the mail's "Sending mail...") and the dialogs the options ask for (/SEL)
// stay the screen's own.
#include <functional>
#include <string_view>
#include <utility>

#include "ui/ui.h"

namespace folio::gui {

class SpoolerUi final : public Ui {
 public:
  using Notify = std::function<void(std::string_view title, std::string_view text)>;
  SpoolerUi(Ui& screen, Notify notify) : screen_(screen), notify_(std::move(notify)) {}

  bool headless() const override { return screen_.headless(); }
  bool boxesOnStderr(BoxKind kind) const override {
    return kind == BoxKind::Stop || screen_.boxesOnStderr(kind);
  }
  void messageBox(BoxKind kind, std::string_view title, std::string_view text) override;
  std::optional<std::string> inputBox(std::string_view prompt, std::string_view title) override {
    return screen_.inputBox(prompt, title);
  }
  ListChoice chooseFromList(const ListDialogSetup& setup) override {
    return screen_.chooseFromList(setup);
  }
  void runTextViewer(const TextViewerSetup& setup) override { screen_.runTextViewer(setup); }
  bool modalHideActive() const override { return screen_.modalHideActive(); }
  void openModalHide() override { screen_.openModalHide(); }
  void closeModalHide() override { screen_.closeModalHide(); }
  void openProgressWindow(std::string_view title, bool shown) override {
    screen_.openProgressWindow(title, shown);
  }
  void closeProgressWindow() override { screen_.closeProgressWindow(); }

 private:
  Ui& screen_;
  Notify notify_;
};

}  // namespace folio::gui
