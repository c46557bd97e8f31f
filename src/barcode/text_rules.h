#pragma once
// How the barcode encoders read their text: the rules every symbology shares, so that a
// non-digit or a stray blank is treated the same way by the font and the bar encoders.
#include <string>
#include <string_view>

#include "platform/text.h"

namespace folio::barcode {

// 0-9 for the characters 0 to 9, 0 for any other character.
constexpr int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

constexpr char digitChar(int d) { return static_cast<char>('0' + d); }

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks at either end (blanks only: other bytes are data).
using platform::trimBlanks;

// A two-character pair read as the whole number it begins with: leading blanks skipped, then
// the digits that follow; 0 when no digit follows. "07" is 7, "4x" is 4, "x4" and "-3" are 0.
int leadingNumber(std::string_view pair);

// The text made exactly `length` characters long: cut, or filled with "0" on the right.
std::string fitWithZeros(std::string_view text, std::size_t length);

// The modulo-10 check digit of the EAN/UPC family: weights 3 and 1 alternate from the
// rightmost digit, which weighs 3; the check digit tops the sum up to a multiple of 10.
int mod10CheckDigit(std::string_view digits);

}  // namespace folio::barcode
