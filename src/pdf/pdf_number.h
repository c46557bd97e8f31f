#pragma once
// Numbers as the PDF file holds them, in the C locale whatever the user's: fixed numbers with
// exactly two decimals, whole numbers as plain decimals, offsets as ten digits.
#include <cstdint>
#include <string>
#include <string_view>

namespace folio::pdf {

// Two decimals, correctly rounded, no leading blanks; never "-0.00".
void appendFixed(std::string& out, double value);

// The value in hundredths, rounded as appendFixed rounds it (0 for infinities and NaN).
long long hundredths(double value);

// Hundredths as the shortest number that holds them: "12", "12.5", "-0.06".
void appendHundredths(std::string& out, long long value);

void appendInteger(std::string& out, long long value);
void appendWhole(std::string& out, std::uint64_t value);

// Ten digits with leading zeros, as a cross-reference entry holds an offset.
void appendOffset(std::string& out, std::uint64_t value);

// A colour component 0 to 255 as a fraction of 1 with two decimals, "0.00" to "1.00".
std::string_view colourComponent(unsigned char component);

}  // namespace folio::pdf
