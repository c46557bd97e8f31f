// Windows-1252 and UTF-8, for the Qt boundary and stderr.
#include <array>
#include <cstdint>
#include <cstring>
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

constexpr char32_t codePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

// Every byte's UTF-8, made at compile time; the bytes below 0x80 are themselves.
struct Utf8Bytes {
  char bytes[3];
  unsigned char length;
};
constexpr std::array<Utf8Bytes, 256> kUtf8 = [] {
  std::array<Utf8Bytes, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t cp = codePointOf(static_cast<unsigned char>(byte));
    Utf8Bytes& out = table[byte];
    if (cp < 0x80) {
      out = {{static_cast<char>(cp)}, 1};
    } else if (cp < 0x800) {
      out = {{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))}, 2};
    } else {
      out = {{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))},
             3};
    }
  }
  return table;
}();

}  // namespace

char32_t ansiCodePoint(unsigned char byte) { return codePointOf(byte); }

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
  // ASCII runs go over whole, eight bytes tested at once.
  std::size_t ascii = 0;
  for (std::uint64_t word; cp1252.size() - ascii >= sizeof word; ascii += sizeof word) {
    std::memcpy(&word, cp1252.data() + ascii, sizeof word);
    if (word & 0x8080808080808080ull) break;
  }
  std::size_t run = 0;
  for (std::size_t i = ascii; i < cp1252.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp1252[i]);
    if (byte < 0x80) continue;
    out.append(cp1252, run, i - run);
    out.append(kUtf8[byte].bytes, kUtf8[byte].length);
    run = i + 1;
  }
  out.append(cp1252, run);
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
