#pragma once
// Small text rules the whole program shares. A blank is the space character only, as the DOS
// reports know it: tabs and other bytes are data. Header-only, so that the pure libraries
// (barcodes) take nothing else from the platform layer.
#include <array>
#include <string>
#include <string_view>

namespace folio::platform {

// The text without the blanks at either end.
constexpr std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text without the blanks it begins with.
constexpr std::string_view trimLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// The text without the blanks it ends with.
constexpr std::string_view trimTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// Empty, or only blanks.
constexpr bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// Windows-1252 upper case: ASCII, the Latin-1 letters (not the multiplication and division
// signs), and the three pairs 1252 places in 0x80-0x9F.
inline constexpr std::array<unsigned char, 256> kUpper1252 = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 0x20);
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) table[c] = static_cast<unsigned char>(c - 0x20);
  table[0x9A] = 0x8A;  // š Š
  table[0x9C] = 0x8C;  // œ Œ
  table[0x9E] = 0x8E;  // ž Ž
  table[0xFF] = 0x9F;  // ÿ Ÿ
  return table;
}();

constexpr char upper1252(char c) {
  return static_cast<char>(kUpper1252[static_cast<unsigned char>(c)]);
}

inline std::string upper1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper1252(c);
  return out;
}

}  // namespace folio::platform
