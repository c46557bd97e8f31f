#pragma once
// The pictures the program carries in its own file (drawn for it; sources in src/gui/resources).
#include <QIcon>
#include <QPixmap>

namespace folio::gui {

// The printer of the progress window, 25 x 30.
QPixmap printerPicture();

// "print.ico" for the notification area: the program's own, else the file of that name in the
// current folder, else an empty icon.
QIcon trayIconPicture();

}  // namespace folio::gui
