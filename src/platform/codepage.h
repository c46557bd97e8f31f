#pragma once
// Text conversions. The engine keeps text as bytes in Windows-1252; reports arrive in the DOS
// code page (850 by default, FOLIOPRN_OEMCP=437 for the other); Qt and stderr want UTF-8.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace folio::platform {

enum class OemCodePage { Cp850, Cp437 };

// FOLIOPRN_OEMCP: "437" selects Cp437, anything else Cp850.
OemCodePage oemCodePage();

// Byte to byte, with Windows' best fit where 1252 has no such character
// (box drawing becomes "+", "-" and, for vertical lines, the broken bar 0xA6). Bytes below
// 0x80 are unchanged.
const std::array<unsigned char, 256>& oemToAnsiTable(OemCodePage page);
void oemToAnsiInPlace(std::string& text, OemCodePage page);
std::string oemToAnsi(std::string_view text, OemCodePage page);

// The Unicode character of a byte: as Windows-1252 reads it (the five bytes it leaves undefined
// as the C1 controls of the same number, as Windows does), or as the DOS code page does, its box
// drawing, Greek and mathematical signs included. Bytes below 0x80 are ASCII in both.
char32_t ansiCodePoint(unsigned char byte);
char32_t oemCodePoint(unsigned char byte, OemCodePage page);

// One character in UTF-8, U+0000 to U+FFFF (every byte of these code pages is one of them).
void appendUtf8(std::string& out, char32_t cp);

// A report's text in UTF-8: Windows-1252 bytes, or with `oem` the report's own bytes in that
// DOS code page, as /NOANSI hands them on.
std::string reportTextToUtf8(std::string_view text, std::optional<OemCodePage> oem);

// Windows-1252 to UTF-8 and back; a character 1252 cannot hold becomes "?".
std::string ansiToUtf8(std::string_view cp1252);
std::string utf8ToAnsi(std::string_view utf8);

// True when every byte belongs to a well-formed UTF-8 sequence (plain ASCII included).
bool isUtf8(std::string_view text);

}  // namespace folio::platform
