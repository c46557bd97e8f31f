#pragma once
// Barcode-font encoders: the barcode text turned into the glyph codes of a barcode font, with
// the start, stop and guard glyphs and the check character added. Texts in and out are
// single-byte strings. None of them fails; the EAN encoders return "" for a text of the
// wrong length.
//
// Glyph layouts the fonts are assumed to have:
//   Code 39 ("PF BARCODE 39"): the characters themselves, "*" as start and stop.
//   Code 128 ("PF BARCODE 128"): symbol value v is byte v + 32, except 0 -> 232, 95 -> 192,
//     96 -> 193 (97-106, the function, start and stop symbols, are bytes 129-138).
//   EAN ("PF EAN P36"): digit d is "0"+d in set A (odd parity), "A"+d in set B (even), "a"+d
//     in set C (right half); "!" normal guard, "-" centre guard, "#"+d the leading digit d.
//   Interleaved 2 of 5 ("PF Interleaved 2 of 5"): pair p is byte 48 + p below 50, else
//     142 + p; "(" start, ")" stop.
#include <string>
#include <string_view>

namespace folio::barcode {

// "*" + text + "*": the text as it is, no check character.
std::string STRTO39(std::string_view text);

// Code 128 in code set A (characters 32-96) or B (32-131); any other character is encoded
// as a blank.
std::string STRTO128A(std::string_view text);
std::string STRTO128B(std::string_view text);

// Code 128 in code set C: the trimmed text in pairs of digits, a "0" put in front of an odd
// length; each pair is read as the number it begins with.
std::string STRTO128C(std::string_view text);
// The digits STRTO128C encodes: the pairs as the two-digit numbers they are read as.
std::string code128CDigits(std::string_view text);

// Twelve digits (seven for EAN-8) after trimming, else "". digitsOnly: the digits with their
// check digit; otherwise the EAN font string (16 bytes, 11 for EAN-8).
std::string STRTOEAN13(std::string_view text, bool digitsOnly);
std::string STRTOEAN8(std::string_view text, bool digitsOnly);

// Interleaved 2 of 5 with its check digit, a "0" put in front to make the length even.
std::string STRTOI2OF5(std::string_view text);

}  // namespace folio::barcode
