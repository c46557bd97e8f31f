#include "pdf/pdf_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace folio::pdf {
namespace {

// Below this the product value × 100 is within 1e-7 of the exact one, so unless its fraction
// lies that close to one half, rounding it gives what exact decimal rounding gives.
constexpr double kFastLimit = 1e9;
constexpr double kTieMargin = 1e-6;

// Cents as "-12.34", built backwards in one buffer and appended at once.
void appendCents(std::string& out, long long cents) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* at = end;
  bool negative = cents < 0;
  unsigned long long rest = negative ? 0ull - static_cast<unsigned long long>(cents)
                                     : static_cast<unsigned long long>(cents);
  *--at = static_cast<char>('0' + rest % 10);
  rest /= 10;
  *--at = static_cast<char>('0' + rest % 10);
  rest /= 10;
  *--at = '.';
  do {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest);
  if (negative) *--at = '-';
  out.append(at, static_cast<std::size_t>(end - at));
}

}  // namespace

void appendFixed(std::string& out, double value) {
  double scaled = value * 100.0;
  if (scaled > -kFastLimit && scaled < kFastLimit) {
    long long whole = static_cast<long long>(scaled);  // towards zero, then down
    if (scaled < static_cast<double>(whole)) --whole;
    double fraction = scaled - static_cast<double>(whole);
    if (fraction < 0.5 - kTieMargin || fraction > 0.5 + kTieMargin) {
      appendCents(out, whole + (fraction > 0.5 ? 1 : 0));
      return;
    }
  }
  if (!std::isfinite(value)) {
    out += "0.00";  // a PDF number has no form for these
    return;
  }
  char text[400];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string_view written(text, static_cast<std::size_t>(end - text));
  if (written == "-0.00") written.remove_prefix(1);
  out += written;
}

void appendWhole(std::string& out, std::uint64_t value) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

void appendOffset(std::string& out, std::uint64_t value) {
  char digits[24];
  int length =
      std::snprintf(digits, sizeof digits, "%010llu", static_cast<unsigned long long>(value));
  out.append(digits, static_cast<std::size_t>(length));
}

std::string_view colourComponent(unsigned char component) {
  struct Table {
    std::array<char, 256 * 4> text{};
    Table() {
      for (int c = 0; c < 256; ++c) {
        std::string one;
        appendFixed(one, c / 255.0);
        std::copy(one.begin(), one.end(), text.begin() + c * 4);
      }
    }
  };
  static const Table table;
  return {table.text.data() + component * 4, 4};
}

}  // namespace folio::pdf
