/*
 * Turns outside text into file-name components and builds names from patterns and counters,
 * working on strings alone. The document variant replaces full stops first and then runs the
 * common filter. fillPattern inserts its values unfiltered, so the filtering has to come before
 * it.
 */
#include "platform/name_pattern.h"

#include <algorithm>

namespace folio::platform {
namespace {

constexpr size_t kLongestComponent = 100;

bool keptInName(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

}  // namespace

std::string safeNameComponent(std::string_view text, std::string_view fallback) {
  if (text.empty()) return std::string(fallback);
  std::string name;
  for (char c : text.substr(0, kLongestComponent)) name += keptInName(c) ? c : '_';
  // The name has at least one byte here, as empty text has already returned the fallback.
  if (name.front() == '.') name.front() = '_';
  return name;
}

std::string safeDocumentComponent(std::string_view text, std::string_view fallback) {
  std::string name(text);
  std::replace(name.begin(), name.end(), '.', '_');
  return safeNameComponent(name, fallback);
}

std::string numberedName(std::string_view path, unsigned n) {
  if (n == 1) return std::string(path);
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  // A full stop in a folder name or at the start of the base name begins no extension: "a.d/x"
  // becomes "a.d/x (2)" and ".rc" becomes ".rc (2)".
  if (dot == std::string_view::npos || dot <= base) dot = path.size();
  return std::string(path.substr(0, dot)) + " (" + std::to_string(n) + ")" +
         std::string(path.substr(dot));
}

std::string fillPattern(std::string_view pattern,
                        const std::vector<std::pair<std::string_view, std::string>>& values) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    bool replaced = false;
    if (pattern[i] == '{') {
      for (const auto& [name, value] : values) {
        std::string_view rest = pattern.substr(i + 1);
        if (rest.starts_with(name) && rest.substr(name.size()).starts_with('}')) {
          out += value;
          // Skips the name and both braces; the inserted value is not scanned again.
          i += name.size() + 2;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += pattern[i++];
  }
  return out;
}

}  // namespace folio::platform
