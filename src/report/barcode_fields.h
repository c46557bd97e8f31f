#pragma once
// What each barcode delimiter of a report prints: drawn bars with /BAR, else the encoder's
// glyph string in a barcode font.
#include <string>
#include <string_view>

namespace folio::report {

struct BarcodeField {
  unsigned char delimiter;
  std::string_view type;         // PrintBarcode type name
  double moduleWidth;            // millimetres
  double barHeight;              // millimetres
  std::string (*encode)(std::string_view text);
  std::string_view fontFamily;
  double fontSize;               // points
};

// The field closed by `delimiter` (0x15 to 0x1C).
const BarcodeField& barcodeField(unsigned char delimiter);

}  // namespace folio::report
