/*
 * Turns raw text into the numbers and fixed lengths encoders need, accepting non-digits rather
 * than reporting them.
 */
#include "barcode/text_rules.h"

namespace folio::barcode {

int leadingNumber(std::string_view pair) {
  std::size_t i = 0;
  while (i < pair.size() && pair[i] == ' ') ++i;
  int value = 0;
  for (; i < pair.size() && isDigit(pair[i]); ++i) value = value * 10 + digitValue(pair[i]);
  return value;
}

std::string fitWithZeros(std::string_view text, std::size_t length) {
  std::string fitted(text.substr(0, length));
  fitted.resize(length, '0');
  return fitted;
}

int mod10CheckDigit(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  // Going from the right, "12" gives 2*3 + 1*1 = 7, so the check digit is 3.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum = (sum + weight * digitValue(*it)) % 10;  // only the last digit counts: no overflow
    weight = 4 - weight;
  }
  return (10 - sum % 10) % 10;
}

}  // namespace folio::barcode
