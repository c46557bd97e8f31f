#pragma once
#include "ui/ui.h"

namespace folio::gui {

// No screen: every box is one stderr line, every dialog takes its default answer and says so.
class HeadlessUi : public Ui {
 public:
  bool headless() const override { return true; }
  void messageBox(BoxKind kind, std::string_view title, std::string_view text) override;
  std::optional<std::string> inputBox(std::string_view prompt, std::string_view title) override;
  ListChoice chooseFromList(const ListDialogSetup& setup) override;
  void runTextViewer(const TextViewerSetup& setup) override;
  bool modalHideActive() const override { return modalHide_; }
  void openModalHide() override { modalHide_ = true; }
  void closeModalHide() override { modalHide_ = false; }
  void openProgressWindow(std::string_view, bool) override {}
  void closeProgressWindow() override {}

 private:
  bool modalHide_ = false;
};

}  // namespace folio::gui
