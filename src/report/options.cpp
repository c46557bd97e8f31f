#include "report/options.h"

#include <cctype>

namespace folio::report {

double leadingNumber(std::string_view text, bool decimals) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  double value = 0;
  bool any = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    any = true;
  }
  if (decimals && i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      value += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  return any || decimals ? value : 0;
}

double numberAfter(std::string_view options, std::string_view marker, size_t count) {
  size_t at = options.find(marker);
  if (at == std::string_view::npos) return 0;
  return leadingNumber(options.substr(at + marker.size(), count));
}

std::string textBetween(std::string_view options, std::string_view open, std::string_view close) {
  size_t start = options.find(open);
  size_t end = options.find(close);
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  start += open.size();
  if (end < start) return {};
  return std::string(options.substr(start, end - start));
}

}  // namespace folio::report
