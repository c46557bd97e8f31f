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

void appendCents(std::string& out, long long cents) {
  if (cents < 0) {
    out += '-';
    cents = -cents;
  }
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, cents / 100);
  out.append(digits, end);
  int fraction = static_cast<int>(cents % 100);
  char tail[3] = {'.', static_cast<char>('0' + fraction / 10),
                  static_cast<char>('0' + fraction % 10)};
  out.append(tail, 3);
}

}  // namespace

void appendFixed(std::string& out, double value) {
  double scaled = value * 100.0;
  if (std::fabs(scaled) < kFastLimit) {
    double whole = std::floor(scaled);
    double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) > kTieMargin) {
      appendCents(out, static_cast<long long>(fraction > 0.5 ? whole + 1 : whole));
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
