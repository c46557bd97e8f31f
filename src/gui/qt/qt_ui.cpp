#include "gui/qt/qt_ui.h"

#include <QApplication>
#include <QInputDialog>

#include "gui/qt/desktop.h"
#include "gui/qt/form1.h"
#include "gui/qt/list_dialog.h"
#include "gui/qt/progress_window.h"
#include "gui/qt/report_chooser.h"
#include "gui/qt/text.h"
#include "gui/qt/text_viewer_window.h"

namespace folio::gui {

QtUi::~QtUi() {
  delete progress_;
  delete modalHide_;
}

void QtUi::messageBox(BoxKind kind, std::string_view title, std::string_view text) {
  showMessageBox(kind, toQt(title), toQt(text), boxHook_);
}

std::optional<std::string> QtUi::inputBox(std::string_view prompt, std::string_view title) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(toQt(title));
  dialog.setLabelText(toQt(prompt));
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return fromQt(dialog.textValue());
}

ListChoice QtUi::chooseFromList(const ListDialogSetup& setup) {
  ListDialog dialog(setup, QApplication::activeWindow());
  return dialog.run();
}

std::optional<ChosenReport> QtUi::chooseReport(const std::vector<std::string>& widths) {
  ReportChooser chooser(widths, QApplication::activeWindow());
  return chooser.run();
}

void QtUi::runTextViewer(const TextViewerSetup& setup) {
  TextViewerWindow viewer(setup, QApplication::activeWindow());
  viewer.exec();
}

void QtUi::openModalHide() {
  if (modalHide_) return;
  // Owned by the main window, so that releasing FORM_1 ends the document's mark as well. A window
  // of no size blocks no input, which leaves the tray menu and the engine's own windows answering
  // while a document is open ("Salir" in the middle of a report). It is a mark, never a window
  // on the screen: a desktop that maps it, or its hidden owner with it, shows an empty window
  // behind the preview.
  auto* window = new QWidget(form1Window(), Qt::Tool | Qt::FramelessWindowHint);
  window->setObjectName("_modalhide");
  window->setAttribute(Qt::WA_ShowWithoutActivating);
  window->setAttribute(Qt::WA_DontShowOnScreen);
  window->setWindowModality(Qt::WindowModal);
  window->setGeometry(0, 0, 0, 0);
  window->show();
  modalHide_ = window;
}

bool QtUi::modalHideActive() const { return !modalHide_.isNull(); }

QWidget* QtUi::modalHideWindow() const { return modalHide_; }

ProgressWindow* QtUi::progressWindow() const { return progress_; }

void QtUi::closeModalHide() { delete modalHide_; }

void QtUi::openProgressWindow(std::string_view title, bool shown) {
  if (!progress_) progress_ = new ProgressWindow(toQt(title));
  if (!shown) {
    progress_->hide();
    return;
  }
  centreOnDesktop(*progress_);
  progress_->show();
  progress_->raise();
  progress_->activateWindow();
}

void QtUi::closeProgressWindow() { delete progress_; }

}  // namespace folio::gui
