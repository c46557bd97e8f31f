#pragma once
// Barcodes meant for a barcode font, as bars, for an output that cannot show the font: the
// symbol the font's glyphs would have shown, from the same data read the same way as the font
// encoders read it (font_encoders.h), so a reader scans the same digits from either form.
#include <string>
#include <string_view>

namespace folio::barcode {

// A symbol's bar pattern and, for EAN, the guard bars that reach further down. An empty
// pattern draws nothing, as the font form prints nothing.
struct FontFormBars {
  std::string pattern;
  std::string guards;
};

// EAN-13 of exactly twelve digits after trimming, the check digit worked in; otherwise nothing.
FontFormBars fontFormEan13(std::string_view text);
// Code 39 of the text between start and stop characters, no check character.
FontFormBars fontFormCode39(std::string_view text);
// Interleaved 2 of 5 of the trimmed digits with their check digit.
FontFormBars fontFormInterleaved25(std::string_view text);
// Code 128 in code set C of the digit pairs STRTO128C makes of the text.
FontFormBars fontFormCode128C(std::string_view text);

}  // namespace folio::barcode
