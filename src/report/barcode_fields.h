#pragma once
// What each barcode delimiter of a report prints: drawn bars with /BAR, else the encoder's
// glyph string in a barcode font.
#include <string>
#include <string_view>

#include "barcode/font_form.h"

namespace folio::report {

struct BarcodeField {
  unsigned char delimiter;
  std::string_view type;  // PrintBarcode type name
  double moduleWidth;     // millimetres
  double barHeight;       // millimetres
  std::string (*encode)(std::string_view text);
  std::string_view fontFamily;
  double fontSize;  // points
  // The font form as bars, where the output cannot show the font; drawn with moduleWidth.
  barcode::FontFormBars (*fontFormBars)(std::string_view text);
};

// The field closed by `delimiter` (0x15 to 0x1C).
const BarcodeField& barcodeField(unsigned char delimiter);

}  // namespace folio::report
