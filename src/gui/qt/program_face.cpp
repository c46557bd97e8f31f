#include "gui/qt/program_face.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "gui/qt/program_pictures.h"

namespace folio::gui {

void setProgramIcon() { QApplication::setWindowIcon(trayIconPicture()); }

bool loadQtSpanish() {
  // Owned by the application, so it lives as long as the texts it translates.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_es"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace folio::gui
