/*
 * Builds the bar patterns of EAN-13, UPC-A, EAN-8 and the EAN-5 add-on as strings of modules. Text
 * is trimmed, brought to the symbology's fixed data length and, except for the add-on, extended by
 * its check digit before its digits are looked up. The two-half symbols share one assembler and
 * differ in where the digits are split and which parity the left half gets.
 */
#include "barcode/ean_tables.h"
#include "barcode/symbology.h"
#include "barcode/text_rules.h"

namespace folio::barcode {
namespace {

constexpr std::size_t kEan13Data = 12;
constexpr std::size_t kUpcAData = 11;
constexpr std::size_t kEan8Data = 7;
constexpr std::size_t kEan5Data = 5;
constexpr std::size_t kDigitModules = 7;

std::string_view leftCode(char parity, char digit) {
  const auto d = static_cast<std::size_t>(digitValue(digit));
  return parity == 'L' ? ean::kLCodes[d] : ean::kGCodes[d];
}

std::string_view rightCode(char digit) {
  return ean::kRCodes[static_cast<std::size_t>(digitValue(digit))];
}

// Guards around two halves: the left digits in the parity given for each, the right in R.
std::string twoHalves(std::string_view left, std::string_view parity, std::string_view right) {
  std::string modules(ean::kNormalGuard);
  // Reads one parity letter per left digit, so parity may be longer than left but never shorter:
  // EAN-8 uses four of the six letters UPC passes.
  for (std::size_t i = 0; i < left.size(); ++i) modules += leftCode(parity[i], left[i]);
  modules += ean::kCentreGuard;
  for (char digit : right) modules += rightCode(digit);
  modules += ean::kNormalGuard;
  return modules;
}

std::size_t upcDataDigits(int digitCount) { return digitCount == 11 ? kUpcAData : kEan8Data; }

}  // namespace

char EAN13_CHECK(std::string_view digits) {
  return digitChar(mod10CheckDigit(fitWithZeros(digits, kEan13Data)));
}

std::string EAN13(std::string_view text) {
  std::string digits = fitWithZeros(trimBlanks(text), kEan13Data);
  digits += EAN13_CHECK(digits);
  const std::string_view all = digits;
  // The leading digit gets no bars of its own; a 4 shows only as LGLLGG in the next six digits.
  return twoHalves(all.substr(1, 6), ean::kEan13Parity[digitValue(digits[0])], all.substr(7));
}

std::string EAN13BL(int digitCount) {
  // digitCount includes the check digit: 12 gives 42 space modules per half, and 3 + 42 + 5 + 42 +
  // 3 = 95.
  const std::string half(static_cast<std::size_t>(digitCount / 2) * kDigitModules, '0');
  return std::string(ean::kNormalGuard) + half + std::string(ean::kCentreGuard) + half +
         std::string(ean::kNormalGuard);
}

char UPC_CHECK(std::string_view digits, int digitCount) {
  return digitChar(mod10CheckDigit(fitWithZeros(digits, upcDataDigits(digitCount))));
}

std::string UPC(std::string_view text, int digitCount) {
  std::string digits = fitWithZeros(trimBlanks(text), upcDataDigits(digitCount));
  digits += UPC_CHECK(digits, digitCount);
  const std::string_view all = digits;
  const std::size_t half = all.size() / 2;
  return twoHalves(all.substr(0, half), "LLLLLL", all.substr(half));
}

std::string UPCABL() { return EAN13BL(static_cast<int>(kUpcAData + 1)); }

std::string SUP5(std::string_view text) {
  const std::string digits = fitWithZeros(trimBlanks(text), kEan5Data);
  int checksum = 0;
  // Weights alternate 3 and 9 from the left: "12345" sums to 3 + 18 + 9 + 36 + 15 = 81, so entry
  // 1, GLGLL, carries the checksum.
  for (std::size_t i = 0; i < digits.size(); ++i)
    checksum += (i % 2 == 0 ? 3 : 9) * digitValue(digits[i]);
  const std::string_view parity = ean::kEan5Parity[static_cast<std::size_t>(checksum % 10)];

  std::string modules = "1011";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0) modules += "01";
    modules += leftCode(parity[i], digits[i]);
  }
  return modules;
}

}  // namespace folio::barcode
