#include <array>

#include "barcode/elements.h"
#include "barcode/symbology.h"
#include "barcode/table_checks.h"
#include "barcode/text_rules.h"

namespace folio::barcode {
namespace {

// Five elements per digit, two of them wide: the table Interleaved, Matrix and Industrial
// 2 of 5 share.
constexpr std::array<std::string_view, 10> kTwoOfFive{"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                      "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
static_assert(allEntries(kTwoOfFive, 5, "nw"));
static_assert([] {
  for (std::string_view e : kTwoOfFive)
    if (countOf(e, 'w') != 2) return false;
  return true;
}());

std::string_view elementsOf(char digit) {
  return kTwoOfFive[static_cast<std::size_t>(digitValue(digit))];
}

// The data with its check digit. The weights run from the right, so the digit is the one a
// scanner verifies whatever the length.
std::string withCheck(std::string_view text, Check check) {
  std::string digits(text);
  if (check == Check::With) digits += digitChar(mod10CheckDigit(text));
  return digits;
}

// Matrix 2 of 5 start and stop: wide bar, then narrow space and bar twice, then a space.
constexpr std::string_view kMatrixGuard = "wnnnnn";

}  // namespace

std::string INT25(std::string_view text, Check check) {
  std::string digits(text);
  if (digits.size() % 2 == (check == Check::With ? 0u : 1u)) digits.insert(0, 1, '0');
  digits = withCheck(digits, check);

  std::string modules = "1010";
  modules.reserve(digits.size() * 9 + 10);
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const std::string_view bars = elementsOf(digits[i]);
    const std::string_view spaces = elementsOf(digits[i + 1]);
    for (std::size_t k = 0; k < bars.size(); ++k) {
      appendElement(modules, bars[k], true);
      appendElement(modules, spaces[k], false);
    }
  }
  modules += "111010";
  return modules;
}

std::string MAT25(std::string_view text, Check check) {
  std::string modules;
  appendElements(modules, kMatrixGuard);
  for (char digit : withCheck(text, check)) {
    appendElements(modules, elementsOf(digit));
    modules += '0';
  }
  appendElements(modules, kMatrixGuard);
  return modules;
}

std::string IND25(std::string_view text, Check check) {
  // Industrial 2 of 5 carries everything in its bars; every bar is followed by a narrow space.
  const auto bars = [](std::string& modules, std::string_view widths) {
    for (char width : widths) modules += width == 'w' ? "1110" : "10";
  };
  std::string modules;
  bars(modules, "wwn");
  for (char digit : withCheck(text, check)) bars(modules, elementsOf(digit));
  bars(modules, "wnw");
  return modules;
}

}  // namespace folio::barcode
