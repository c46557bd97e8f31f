#include "gui/qt/text.h"

#include "platform/codepage.h"

namespace folio::gui {

QString toQt(std::string_view cp1252) {
  const std::string utf8 = platform::ansiToUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return platform::utf8ToAnsi(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace folio::gui
