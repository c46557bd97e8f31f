#pragma once
// The EAN/UPC element tables (ISO/IEC 15420), shared by the font and the bar encoders.
// Digit codes are 7 modules, "1" a bar module, read left to right.
#include <array>
#include <string_view>

#include "barcode/table_checks.h"

namespace folio::barcode::ean {

// Left-half codes of odd parity (L, the font's set A).
inline constexpr std::array<std::string_view, 10> kLCodes{
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011"};

// Left-half codes of even parity (G, the font's set B): the R codes read backwards.
inline constexpr std::array<std::string_view, 10> kGCodes{
    "0100111", "0110011", "0011011", "0100001", "0011101",
    "0111001", "0000101", "0010001", "0001001", "0010111"};

// Right-half codes (R, the font's set C): the L codes with bars and spaces swapped.
inline constexpr std::array<std::string_view, 10> kRCodes{
    "1110010", "1100110", "1101100", "1000010", "1011100",
    "1001110", "1010000", "1000100", "1001000", "1110100"};

// EAN-13: the leading digit, carried only by the parity of the six left-half digits.
inline constexpr std::array<std::string_view, 10> kEan13Parity{
    "LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
    "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// EAN-5 add-on: the parity of the five digits, by the add-on's checksum digit.
inline constexpr std::array<std::string_view, 10> kEan5Parity{
    "GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL", "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG"};

static_assert(allEntries(kLCodes, 7, "01") && allEntries(kGCodes, 7, "01") &&
              allEntries(kRCodes, 7, "01"));
static_assert(allEntries(kEan13Parity, 6, "LG") && allEntries(kEan5Parity, 5, "LG"));

inline constexpr std::string_view kNormalGuard = "101";
inline constexpr std::string_view kCentreGuard = "01010";

}  // namespace folio::barcode::ean
