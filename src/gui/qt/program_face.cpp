#include "gui/qt/program_face.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

#include "gui/qt/program_pictures.h"

namespace folio::gui {

void setProgramIcon() { QApplication::setWindowIcon(trayIconPicture()); }

namespace {

struct SpanishText {
  const char* context;
  const char* source;
  const char* spanish;  // UTF-8
};

// Texts of Qt's own dialogs that its Spanish catalogue leaves in English: sources that changed
// name or context in Qt 6 (the print range's radio button, the file type column of the file
// dialogs).
constexpr SpanishText kMissingSpanish[] = {
    {"QPrintSettingsOutput", "Pages", "Páginas"},
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "File Folder", "Carpeta de archivos"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
    {"QAbstractFileIconProvider", "Alias", "Alias"},
    {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
    {"QAbstractFileIconProvider", "%1 File", "Archivo %1"},
};

class MissingSpanish final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (!context || !source) return {};
    for (const SpanishText& text : kMissingSpanish)
      if (std::strcmp(context, text.context) == 0 && std::strcmp(source, text.source) == 0)
        return QString::fromUtf8(text.spanish);
    return {};
  }
};

}  // namespace

bool loadQtSpanish() {
  // Installed first, so asked last: Qt's own catalogue wins wherever it has the text.
  QCoreApplication::installTranslator(new MissingSpanish(QCoreApplication::instance()));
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
