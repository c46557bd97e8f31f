#pragma once
// Symbology encoders: barcode text to bar pattern, a string of modules read left to right,
// "1" a bar module and "0" a space module. They add start, stop and guard patterns and the
// check characters; they know nothing of units, positions or colours. None of them fails:
// short texts are filled with zeros, long ones cut, and characters a symbology cannot carry
// are skipped or drawn as the digit 0, as each says. Wide elements are 3 modules, narrow 1.
#include <string>
#include <string_view>

namespace folio::barcode {

enum class Check : bool { Without, With };

// Code 128 (ISO/IEC 15417) starting in code set "A", "B" or "C" (either case); "" for any
// other set. Characters the start set cannot carry switch set as the standard allows, so
// every byte is encoded: a control character under a Shift in set B, a character above "_"
// after Code B in set A, an odd last character or a pair that is not two digits in set B
// after Code B in set C, and bytes 128-255 as FNC4 plus the byte less 128.
std::string CODE128(std::string_view text, std::string_view set);

// Code 39 (ISO/IEC 16388) of the first 32 characters, upper-cased, between start and stop
// characters, with the modulo-43 check character before the stop. Characters outside the
// Code 39 set, "*" among them, are skipped.
std::string CODE3_9(std::string_view text, Check check);

// Codabar of the upper-cased text, which carries its own start and stop letters (A-D, or
// T, N, "*", E drawn as A-D). Other characters are skipped; no check character.
std::string CODABAR(std::string_view text);

// EAN-13 of the first 12 characters of the trimmed text, filled with zeros: 95 modules.
std::string EAN13(std::string_view text);
// The EAN-13 check digit of the first 12 characters (missing ones count 0).
char EAN13_CHECK(std::string_view digits);
// Only the guard bars of EAN-13 (digitCount 12, 95 modules) or EAN-8 (8, 67 modules).
std::string EAN13BL(int digitCount);

// UPC-A of 11 digits (95 modules), or EAN-8 of 7 for any other digitCount (67 modules).
std::string UPC(std::string_view text = "0", int digitCount = 11);
// The UPC-A (digitCount 11) or EAN-8 (else) check digit of the first digits of `digits`.
char UPC_CHECK(std::string_view digits, int digitCount = 11);
// Only the guard bars of UPC-A: 95 modules.
std::string UPCABL();

// EAN-5 add-on of the first 5 characters of the trimmed text, filled with zeros: 47 modules.
std::string SUP5(std::string_view text);

// The 2 of 5 family, every character a digit value. Interleaved 2 of 5 (ISO/IEC 16390) is
// made even in length by a leading "0"; the check digit weighs 3 and 1 from the right.
std::string INT25(std::string_view text, Check check);
std::string MAT25(std::string_view text, Check check);
std::string IND25(std::string_view text, Check check);

}  // namespace folio::barcode
