#pragma once
// Text conversions. The engine keeps text as bytes in Windows-1252; reports arrive in the DOS
// code page (850 by default, FOLIOPRN_OEMCP=437 for the other); Qt and stderr want UTF-8.
#include <array>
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

// Windows-1252 to UTF-8 and back; a character 1252 cannot hold becomes "?".
std::string ansiToUtf8(std::string_view cp1252);
std::string utf8ToAnsi(std::string_view utf8);

// True when every byte belongs to a well-formed UTF-8 sequence (plain ASCII included).
bool isUtf8(std::string_view text);

}  // namespace folio::platform
