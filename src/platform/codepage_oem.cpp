// DOS code pages 850 and 437 to Windows-1252, byte for byte, as OemToChar gives them: the OEM
// byte is read as its Unicode character and that character written in 1252, with Windows' best
// fit where 1252 has no such character.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace folio::platform {
namespace {

using HighHalf = std::array<unsigned char, 128>;
using ByteTable = std::array<unsigned char, 256>;

// OemToChar leaves 0x00-0x7F alone: control bytes are not turned into the glyphs (smileys,
// arrows) the DOS screen showed for them.
constexpr ByteTable withAsciiBelow(const HighHalf& high) {
  ByteTable table{};
  for (unsigned i = 0; i < 128; ++i) table[i] = static_cast<unsigned char>(i);
  for (unsigned i = 0; i < 128; ++i) table[128 + i] = high[i];
  return table;
}

// Each row: the OEM characters of 0xN0-0xNF, then their Windows-1252 bytes. Best fit turns
// corners and crossings into "+", horizontal lines and tees into "-", vertical lines, shades
// and blocks into the broken bar 0xA6, the half blocks into "_" and the macron 0xAF, Greek
// letters into their Latin look-alikes; "␣" is the no-break space.
// clang-format off
constexpr ByteTable kCp850 = withAsciiBelow({
    // 8_  Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7,
    0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    // 9_  É æ Æ ô ö ò û ù ÿ Ö Ü ø £ Ø × ƒ
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,
    0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    // A_  á í ó ú ñ Ñ ª º ¿ ® ¬ ½ ¼ ¡ « »
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA,
    0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    // B_  ░ ▒ ▓ │ ┤ Á Â À © ╣ ║ ╗ ╝ ¢ ¥ ┐
    0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xC1, 0xC2, 0xC0,
    0xA9, 0xA6, 0xA6, 0x2B, 0x2B, 0xA2, 0xA5, 0x2B,
    // C_  └ ┴ ┬ ├ ─ ┼ ã Ã ╚ ╔ ╩ ╦ ╠ ═ ╬ ¤
    0x2B, 0x2D, 0x2D, 0x2B, 0x2D, 0x2B, 0xE3, 0xC3,
    0x2B, 0x2B, 0x2D, 0x2D, 0xA6, 0x2D, 0x2B, 0xA4,
    // D_  ð Ð Ê Ë È ı Í Î Ï ┘ ┌ █ ▄ ¦ Ì ▀
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x69, 0xCD, 0xCE,
    0xCF, 0x2B, 0x2B, 0xA6, 0x5F, 0xA6, 0xCC, 0xAF,
    // E_  Ó ß Ô Ò õ Õ µ þ Þ Ú Û Ù ý Ý ¯ ´
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE,
    0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    // F_  soft-hyphen ± ‗ ¾ ¶ § ÷ ¸ ° ¨ · ¹ ³ ² ■ ␣
    0xAD, 0xB1, 0x3D, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8,
    0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0xA6, 0xA0,
});
// clang-format on

// clang-format off
constexpr ByteTable kCp437 = withAsciiBelow({
    // 8_  Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7,
    0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    // 9_  É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,
    0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x50, 0x83,
    // A_  á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA,
    0xBF, 0xAC, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    // B_  ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0x2B,
    0x2B, 0xA6, 0xA6, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B,
    // C_  └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2B, 0x2D, 0x2D, 0x2B, 0x2D, 0x2B, 0xA6, 0xA6,
    0x2B, 0x2B, 0x2D, 0x2D, 0xA6, 0x2D, 0x2B, 0x2D,
    // D_  ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x2D, 0x2D, 0x2D, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B,
    0x2B, 0x2B, 0x2B, 0xA6, 0x5F, 0xA6, 0xA6, 0xAF,
    // E_  α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    0x61, 0xDF, 0x47, 0x70, 0x53, 0x73, 0xB5, 0x74,
    0x46, 0x54, 0x4F, 0x64, 0x38, 0x66, 0x65, 0x6E,
    // F_  ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ ␣
    0x3D, 0xB1, 0x3D, 0x3D, 0x28, 0x29, 0xF7, 0x98,
    0xB0, 0xB7, 0xB7, 0x76, 0x6E, 0xB2, 0xA6, 0xA0,
});
// clang-format on

static_assert(kCp850.size() == 256 && kCp437.size() == 256);
// oemToAnsiInPlace passes ASCII over without looking it up.
static_assert([] {
  for (unsigned i = 0; i < 128; ++i)
    if (kCp850[i] != i || kCp437[i] != i) return false;
  return true;
}());

}  // namespace

OemCodePage oemCodePage() {
  const char* setting = std::getenv("FOLIOPRN_OEMCP");
  return setting && std::string_view(setting) == "437" ? OemCodePage::Cp437 : OemCodePage::Cp850;
}

const std::array<unsigned char, 256>& oemToAnsiTable(OemCodePage page) {
  return page == OemCodePage::Cp437 ? kCp437 : kCp850;
}

void oemToAnsiInPlace(std::string& text, OemCodePage page) {
  const auto& table = oemToAnsiTable(page);
  // Report lines are mostly ASCII, which stays as it is: eight bytes below 0x80 are passed
  // over at once, and only a word that holds a letter above is looked up byte by byte.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  char* p = text.data();
  char* end = p + text.size();
  for (std::uint64_t word; end - p >= 8; p += 8) {
    std::memcpy(&word, p, sizeof word);
    if (!(word & kHighBits)) continue;
    for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(table[static_cast<unsigned char>(p[i])]);
  }
  for (; p < end; ++p) *p = static_cast<char>(table[static_cast<unsigned char>(*p)]);
}

std::string oemToAnsi(std::string_view text, OemCodePage page) {
  std::string converted(text);
  oemToAnsiInPlace(converted, page);
  return converted;
}

}  // namespace folio::platform
