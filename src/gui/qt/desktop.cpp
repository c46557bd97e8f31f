#include "gui/qt/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace folio::gui {

QRect desktopRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

void centreOnDesktop(QWidget& window) {
  // The frame counts, as far as the platform knows it before the window is mapped.
  window.winId();
  const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
  const QSize outer = window.size().grownBy(frame);
  const QRect desktop = desktopRect();
  window.move(desktop.left() + (desktop.width() - outer.width()) / 2,
              desktop.top() + (desktop.height() - outer.height()) / 2);
}

}  // namespace folio::gui
