/*
 * Converts a message to UTF-8 first and cleans it second, since the C1 test looks for UTF-8 byte
 * pairs, and adds the final newline last, so that cleaning cannot turn it into a blank.
 */
#include "platform/diagnostics.h"

#include <cstdio>
#include <string>

#include "platform/codepage.h"

namespace folio::platform {
namespace {

bool lineBreak(char c) { return c == '\r' || c == '\n'; }

bool c0Control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// U+0080 to U+009F in UTF-8: 0xC2 followed by 0x80 to 0x9F.
bool c1ControlAt(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

std::string oneLine(std::string_view utf8) {
  std::string line;
  line.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (lineBreak(c)) {
      while (i + 1 < utf8.size() && lineBreak(utf8[i + 1])) ++i;
      line += ' ';
    } else if (c == '\t') {
      // Tested before c0Control, which would make the tab (0x09) a "?".
      line += ' ';
    } else if (c0Control(static_cast<unsigned char>(c))) {
      line += '?';
    } else if (c1ControlAt(utf8, i)) {
      line += '?';
      // Skips the second byte of the pair, so C2 85 gives one "?" and no stray 0x85 is left.
      ++i;
    } else {
      line += c;
    }
  }
  return line;
}

void diagnostic(std::string_view cp1252Text) {
  std::string line = "folioprn: ";
  line += oneLine(ansiToUtf8(cp1252Text));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace folio::platform
