// Windows-1252 and UTF-8, for the Qt boundary and stderr.
#include <array>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace folio::platform {
namespace {

// Code points of 0x80-0x9F in Windows-1252; 0 where the code page leaves the byte undefined
// (those bytes map to the C1 control of the same number, as Windows does).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t codePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Only the five undefined bytes come back from their C1 controls; any other C1 control has no
// place in 1252 (U+0080 is not the euro sign).
char byteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<char>(cp);
  for (unsigned i = 0; i < kHigh.size(); ++i) {
    char32_t defined = kHigh[i] != 0 ? kHigh[i] : 0x80 + i;
    if (defined == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The code point of the well-formed sequence at text[i] and its length, or length 0 for an
// ill-formed one (truncated, overlong, a surrogate, beyond U+10FFFF).
struct Decoded {
  char32_t cp;
  size_t length;
};

Decoded decodeUtf8(std::string_view text, size_t i) {
  auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1};
  size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return {0, 0};
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return {0, 0};
  return {cp, length};
}

}  // namespace

std::string ansiToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (char c : cp1252) appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    Decoded decoded = decodeUtf8(utf8, i);
    // A byte that starts no well-formed sequence becomes one "?" and decoding goes on with the
    // next byte, so a stray byte cannot swallow the characters after it.
    out += decoded.length ? byteOf(decoded.cp) : '?';
    i += decoded.length ? decoded.length : 1;
  }
  return out;
}

bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    Decoded decoded = decodeUtf8(text, i);
    if (decoded.length == 0) return false;
    i += decoded.length;
  }
  return true;
}

}  // namespace folio::platform
