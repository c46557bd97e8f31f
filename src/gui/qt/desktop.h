#pragma once
// The screen the program's windows are sized and centred on: the whole primary screen, as the
// desktop window of the original platform was.
#include <QRect>

class QWidget;

namespace folio::gui {

QRect desktopRect();
void centreOnDesktop(QWidget& window);  // its frame centred, as far as the frame is known

}  // namespace folio::gui
