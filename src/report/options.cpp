/*
 * Reads numbers and delimited text straight out of the option string. The number readers share
 * wholePart, which reports where it stopped so that a fraction can be read from there.
 */
#include "report/options.h"

#include <cctype>

namespace folio::report {

namespace {

bool isDigit(std::string_view text, size_t i) {
  return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// The digits of `text` after its leading blanks, as a whole number; `end` is left after them.
double wholePart(std::string_view text, size_t& end) {
  end = 0;
  while (end < text.size() && text[end] == ' ') ++end;
  double value = 0;
  // Accumulates in a double, so a long run of digits loses precision rather than overflowing an
  // integer.
  for (; isDigit(text, end); ++end) value = value * 10 + (text[end] - '0');
  return value;
}

}  // namespace

double leadingWholeNumber(std::string_view text) {
  size_t end = 0;
  return wholePart(text, end);
}

double leadingDecimalNumber(std::string_view text) {
  size_t i = 0;
  double value = wholePart(text, i);
  // "12.34" gives 12, then adds 3 * 0.1 and 4 * 0.01; a point with no digits after it adds
  // nothing.
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; isDigit(text, i); ++i) {
      value += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  return value;
}

double numberAfter(std::string_view options, std::string_view marker, size_t count) {
  size_t at = options.find(marker);
  if (at == std::string_view::npos) return 0;
  return leadingWholeNumber(options.substr(at + marker.size(), count));
}

std::string textBetween(std::string_view options, std::string_view open, std::string_view close) {
  size_t start = options.find(open);
  size_t end = options.find(close);
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  start += open.size();
  // Both marks are searched from the start, so "]A[B]" gives empty text: its first "]" precedes
  // the "[".
  if (end < start) return {};
  return std::string(options.substr(start, end - start));
}

}  // namespace folio::report
