// Windows-1252 and UTF-8, for the Qt boundary and stderr.
#include <array>
#include <string>
#include <string_view>

#include "platform/ansi_text.h"
#include "platform/codepage.h"

namespace folio::platform {
namespace {

using cp1252::byteOf;
using cp1252::Decoded;
using cp1252::decodeUtf8;
using cp1252::kHigh;

}  // namespace

char32_t ansiCodePoint(unsigned char byte) {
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

std::string ansiToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (char c : cp1252) appendUtf8(out, ansiCodePoint(static_cast<unsigned char>(c)));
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

std::string reportTextToUtf8(std::string_view text, std::optional<OemCodePage> oem) {
  if (!oem) return ansiToUtf8(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) appendUtf8(out, oemCodePoint(static_cast<unsigned char>(c), *oem));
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
