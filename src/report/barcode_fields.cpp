#include "report/barcode_fields.h"

#include <array>

#include "barcode/font_encoders.h"

namespace folio::report {
namespace {

std::string ean13Glyphs(std::string_view text) { return barcode::STRTOEAN13(text, false); }
std::string code39Glyphs(std::string_view text) { return barcode::STRTO39(text); }
std::string code128cGlyphs(std::string_view text) { return barcode::STRTO128C(text); }
std::string interleavedGlyphs(std::string_view text) { return barcode::STRTOI2OF5(text); }

// The family names are those of the fonts the reports were written for, misspelling included.
constexpr std::array<BarcodeField, 8> kFields = {{
    {0x15, "EAN13", 0.35, 12, ean13Glyphs, "PF EAN P36", 36, barcode::fontFormEan13},
    {0x16, "EAN13", 0.45, 13, ean13Glyphs, "PF EAN P36", 48, barcode::fontFormEan13},
    {0x17, "EAN13", 0.55, 14, ean13Glyphs, "PF EAN P36", 60, barcode::fontFormEan13},
    {0x18, "CODE39", 0.25, 10, code39Glyphs, "PF BARCODE 39", 22, barcode::fontFormCode39},
    {0x19, "CODE39", 0.35, 11, code39Glyphs, "PF BARCODE 39", 28, barcode::fontFormCode39},
    {0x1A, "INTER25", 0.4, 12, interleavedGlyphs, "PF Interleaved 2 of 5", 30,
     barcode::fontFormInterleaved25},
    {0x1B, "INTER25", 0.55, 13, interleavedGlyphs, "PF Interleavev 2 of 5 Text", 30,
     barcode::fontFormInterleaved25},
    // The font form is code set C, for digits; the drawn form set B, for any text.
    {0x1C, "CODE128B", 0.35, 10, code128cGlyphs, "PF BARCODE 128", 28, barcode::fontFormCode128C},
}};
static_assert(kFields.front().delimiter == 0x15 && kFields.back().delimiter == 0x1C);

}  // namespace

const BarcodeField& barcodeField(unsigned char delimiter) {
  return kFields[static_cast<size_t>(delimiter - 0x15)];
}

}  // namespace folio::report
