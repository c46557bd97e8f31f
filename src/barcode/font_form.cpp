/*
 * Draws barcode-font text as bars by first applying the font encoders' reading of it, then calling
 * the symbology encoders.
 */
#include "barcode/font_form.h"

#include "barcode/font_encoders.h"
#include "barcode/symbology.h"
#include "barcode/text_rules.h"

namespace folio::barcode {

FontFormBars fontFormEan13(std::string_view text) {
  const std::string_view data = trimBlanks(text);
  // Serves only as the length test; EAN13 alone would pad or cut other lengths.
  if (STRTOEAN13(data, true).empty()) return {};
  return {EAN13(data), EAN13BL(12)};
}

FontFormBars fontFormCode39(std::string_view text) { return {CODE3_9(text, Check::Without), {}}; }

FontFormBars fontFormInterleaved25(std::string_view text) {
  return {INT25(trimBlanks(text), Check::With), {}};
}

FontFormBars fontFormCode128C(std::string_view text) {
  return {CODE128(code128CDigits(text), "C"), {}};
}

}  // namespace folio::barcode
