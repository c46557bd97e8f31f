#pragma once
// Windows-1252 texts written readably in the source: "Impresión"_ansi is the bytes
// "Impresi\xF3n", converted from the UTF-8 literal when the program is compiled. A character
// that 1252 cannot hold, or a literal that is not well-formed UTF-8, does not compile. The
// converted text lives for the whole run.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace folio::platform {
namespace cp1252 {

// Code points of 0x80-0x9F in Windows-1252; 0 where the code page leaves the byte undefined
// (those bytes map to the C1 control of the same number, as Windows does).
inline constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a code point, '?' where 1252 has none. Only the five undefined bytes come back
// from their C1 controls; any other C1 control has no place in 1252 (U+0080 is not the euro
// sign).
constexpr char byteOf(char32_t cp) {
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
  std::size_t length;
};

constexpr Decoded decodeUtf8(std::string_view text, std::size_t i) {
  auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return {0, 0};
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return {0, 0};
  return {cp, length};
}

// A UTF-8 literal converted while compiling.
template <std::size_t N>
struct Literal {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  consteval Literal(const char (&utf8)[N]) {  // NOLINT: converts the literal implicitly
    const std::string_view text(utf8, N - 1);
    for (std::size_t i = 0; i < text.size();) {
      const Decoded decoded = decodeUtf8(text, i);
      if (decoded.length == 0) throw "not well-formed UTF-8";
      const char byte = byteOf(decoded.cp);
      if (byte == '?' && decoded.cp != '?') throw "a character Windows-1252 cannot hold";
      bytes[size++] = byte;
      i += decoded.length;
    }
  }
};

}  // namespace cp1252
}  // namespace folio::platform

namespace folio {

// In the program's own namespace, so that every part finds it without a using-declaration.
template <platform::cp1252::Literal text>
const std::string& operator""_ansi() {
  static const std::string converted(text.bytes.data(), text.size);
  return converted;
}

}  // namespace folio
