#include "pdf/pdf_number.h"

#include <array>
#include <charconv>
#include <cmath>

namespace folio::pdf {
namespace {

// "00" to "99", so that digits go out two at a time.
constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The digits of `value` written backwards, ending at `end`; returns where they begin.
char* digitsBefore(char* end, unsigned long long value) {
  while (value >= 100) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (value >= 10) {
    *--end = kPairs[value * 2 + 1];
    *--end = kPairs[value * 2];
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

unsigned long long magnitude(long long value) {
  return value < 0 ? 0ull - static_cast<unsigned long long>(value)
                   : static_cast<unsigned long long>(value);
}

// Hundredths as "-12.34", or without the decimals a caller lets go: "12", "12.5".
void appendHundredthsAs(std::string& out, long long value, bool trim) {
  char text[32];
  char* end = text + sizeof text;
  char* at = end;
  const unsigned long long rest = magnitude(value);
  const auto cents = static_cast<std::size_t>(rest % 100);
  if (!trim || cents % 10 != 0) {
    *--at = kPairs[cents * 2 + 1];
    *--at = kPairs[cents * 2];
    *--at = '.';
  } else if (cents != 0) {
    *--at = kPairs[cents * 2];
    *--at = '.';
  }
  at = digitsBefore(at, rest / 100);
  if (value < 0) *--at = '-';
  out.append(at, static_cast<std::size_t>(end - at));
}

}  // namespace

// Exact decimal rounding, for the rare value the fast path cannot settle.
long long detail::hundredthsExactly(double value) {
  if (!std::isfinite(value)) return 0;  // a PDF number has no form for these
  char text[400];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  long long result = 0;
  bool negative = false;
  for (const char* at = text; at < end; ++at) {
    if (*at == '-') negative = true;
    if (*at >= '0' && *at <= '9') result = result * 10 + (*at - '0');
  }
  return negative ? -result : result;
}

void appendFixed(std::string& out, double value) {
  const double limit = 9e16;  // what hundredths hold in a long long with room to spare
  if (std::isfinite(value) && (value >= limit || value <= -limit)) {
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    out.append(text, end);
    return;
  }
  appendHundredthsAs(out, hundredths(value), false);
}

void appendHundredths(std::string& out, long long value) { appendHundredthsAs(out, value, true); }

void appendInteger(std::string& out, long long value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* begin = digitsBefore(end, magnitude(value));
  if (value < 0) *--begin = '-';
  out.append(begin, end);
}

void appendWhole(std::string& out, std::uint64_t value) {
  char digits[24];
  char* end = digits + sizeof digits;
  out.append(digitsBefore(end, value), end);
}

void appendOffset(std::string& out, std::uint64_t value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* begin = digitsBefore(end, value);
  while (end - begin < 10) *--begin = '0';
  out.append(begin, end);
}

std::string_view colourComponent(unsigned char component) {
  // "0.00" to "1.00", made once at compile time: no start-up cost.
  static constexpr std::array<char, 256 * 4> kText = [] {
    std::array<char, 256 * 4> text{};
    for (int c = 0; c < 256; ++c) {
      // c / 255 in hundredths, rounded half up: no component lies on a tie.
      const int cents = (c * 200 + 255) / 510;
      text[c * 4] = static_cast<char>('0' + cents / 100);
      text[c * 4 + 1] = '.';
      text[c * 4 + 2] = static_cast<char>('0' + cents / 10 % 10);
      text[c * 4 + 3] = static_cast<char>('0' + cents % 10);
    }
    return text;
  }();
  return {kText.data() + component * 4, 4};
}

}  // namespace folio::pdf
