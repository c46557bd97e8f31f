#pragma once
// Numbers as the PDF file holds them, in the C locale whatever the user's: fixed numbers with
// exactly two decimals, whole numbers as plain decimals, offsets as ten digits.
#include <cstdint>
#include <string>
#include <string_view>

namespace folio::pdf {

// Two decimals, correctly rounded, no leading blanks; never "-0.00".
void appendFixed(std::string& out, double value);

namespace detail {
long long hundredthsExactly(double value);
}  // namespace detail

// The value in hundredths, rounded as appendFixed rounds it (0 for infinities and NaN). Inline:
// every coordinate of a page comes through here.
inline long long hundredths(double value) {
  // Below this the product value × 100 is within 1e-7 of the exact one, so unless its
  // fraction lies that close to one half, rounding it gives what exact decimal rounding gives.
  constexpr double kFastLimit = 1e9, kTieMargin = 1e-6;
  const double scaled = value * 100.0;
  if (scaled > -kFastLimit && scaled < kFastLimit) {
    auto whole = static_cast<long long>(scaled);  // towards zero, then down
    if (scaled < static_cast<double>(whole)) --whole;
    const double fraction = scaled - static_cast<double>(whole);
    if (fraction < 0.5 - kTieMargin || fraction > 0.5 + kTieMargin)
      return whole + (fraction > 0.5 ? 1 : 0);
  }
  return detail::hundredthsExactly(value);
}

// Hundredths as the shortest number that holds them: "12", "12.5", "-0.06".
void appendHundredths(std::string& out, long long value);

void appendInteger(std::string& out, long long value);
void appendWhole(std::string& out, std::uint64_t value);

// Ten digits with leading zeros, as a cross-reference entry holds an offset.
void appendOffset(std::string& out, std::uint64_t value);

// A colour component 0 to 255 as a fraction of 1 with two decimals, "0.00" to "1.00".
std::string_view colourComponent(unsigned char component);

}  // namespace folio::pdf
