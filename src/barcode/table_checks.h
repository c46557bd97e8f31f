#pragma once
// Compile-time checks on the element tables: an entry left out or mistyped fails the build.
#include <cstddef>
#include <string_view>

namespace folio::barcode {

// True when every entry of `table` is `length` characters from `alphabet`.
constexpr bool allEntries(const auto& table, std::size_t length, std::string_view alphabet) {
  for (std::string_view entry : table) {
    if (entry.size() != length) return false;
    for (char c : entry)
      if (alphabet.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// How many times `c` occurs in `entry`.
constexpr std::size_t countOf(std::string_view entry, char c) {
  std::size_t n = 0;
  for (char e : entry) n += e == c;
  return n;
}

}  // namespace folio::barcode
