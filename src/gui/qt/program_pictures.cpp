#include "gui/qt/program_pictures.h"

#include <QFileInfo>

// Resources of a static library are only linked in when something asks for them.
static void initProgramResources() { Q_INIT_RESOURCE(resources); }

namespace folio::gui {
namespace {

void ensureResources() {
  static const bool done = (initProgramResources(), true);
  (void)done;
}

}  // namespace

QPixmap printerPicture() {
  ensureResources();
  return QPixmap(QStringLiteral(":/folioprn/printer_picture.png"));
}

QIcon trayIconPicture() {
  ensureResources();
  for (const QString& name :
       {QStringLiteral(":/folioprn/print.ico"), QStringLiteral("print.ico")}) {
    if (!QFileInfo::exists(name)) continue;
    QIcon icon(name);
    if (!icon.availableSizes().isEmpty()) return icon;
  }
  return QIcon();
}

}  // namespace folio::gui
