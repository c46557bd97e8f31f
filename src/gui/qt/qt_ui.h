#pragma once
// The Ui on a screen: Qt boxes, dialogs, the text viewer and the engine's document windows.
#include <QPointer>

#include "gui/qt/message_box.h"
#include "ui/ui.h"

class QWidget;

namespace folio::gui {

class ProgressWindow;

class QtUi final : public Ui {
 public:
  QtUi() = default;
  ~QtUi() override;
  QtUi(const QtUi&) = delete;
  QtUi& operator=(const QtUi&) = delete;

  bool headless() const override { return false; }
  void messageBox(BoxKind kind, std::string_view title, std::string_view text) override;
  std::optional<std::string> inputBox(std::string_view prompt, std::string_view title) override;
  ListChoice chooseFromList(const ListDialogSetup& setup) override;
  void runTextViewer(const TextViewerSetup& setup) override;
  std::optional<ChosenReport> chooseReport(const std::vector<std::string>& widths) override;
  bool modalHideActive() const override;
  void openModalHide() override;
  void closeModalHide() override;
  void openProgressWindow(std::string_view title, bool shown) override;
  void closeProgressWindow() override;

  // Tests answer the boxes in advance (see MessageBoxHook); an empty hook waits for a person.
  void setMessageBoxHook(MessageBoxHook hook) { boxHook_ = std::move(hook); }

  // The engine's document windows while they exist, else nullptr.
  QWidget* modalHideWindow() const;
  ProgressWindow* progressWindow() const;

 private:
  MessageBoxHook boxHook_;
  QPointer<QWidget> modalHide_;
  QPointer<ProgressWindow> progress_;
};

}  // namespace folio::gui
