#include "gui/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace folio::gui {

void showMessageBox(BoxKind kind, const QString& title, const QString& text,
                    const MessageBoxHook& hook) {
  const auto icon = kind == BoxKind::Stop ? QMessageBox::Critical : QMessageBox::Information;
  QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
  // The texts are the program's own bytes; a "<" in a report name must not turn into markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (hook) {
    box.show();
    hook(box);
    box.close();
    return;
  }
  box.exec();
}

}  // namespace folio::gui
