/*
 * Converts inward through a 256-entry table built at compile time, one lookup a byte, and outward
 * by way of UTF-8, which utf8ToAnsi() then narrows.
 */
#include "gui/qt/text.h"

#include <array>

#include "platform/ansi_text.h"
#include "platform/codepage.h"

namespace folio::gui {
namespace {

// Every 1252 character is one UTF-16 unit, so a text converts byte by byte.
constexpr std::array<char16_t, 256> kUnicode = [] {
  std::array<char16_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) table[byte] = static_cast<char16_t>(byte);
  // A zero entry leaves the byte's own value from the loop above: were kHigh[1] zero, 0x81 would
  // stay U+0081.
  for (unsigned i = 0; i < platform::cp1252::kHigh.size(); ++i)
    if (platform::cp1252::kHigh[i] != 0) table[0x80 + i] = platform::cp1252::kHigh[i];
  return table;
}();

}  // namespace

QString toQt(std::string_view cp1252) {
  QString result(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
  QChar* out = result.data();
  // Where char is signed, bytes from 0x80 up would be negative indexes without the cast.
  for (char c : cp1252) *out++ = QChar(kUnicode[static_cast<unsigned char>(c)]);
  return result;
}

std::string fromQt(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return platform::utf8ToAnsi(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace folio::gui
