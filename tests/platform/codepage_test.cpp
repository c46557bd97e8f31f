#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/ansi_text.h"
#include "support/run_program.h"
#include "support/scoped_env.h"

namespace folio::platform {
namespace {

using testing::ScopedEnv;

struct Known {
  OemCodePage page;
  unsigned char oem;
  unsigned char ansi;
};

// What OemToChar gives on Windows for these bytes.
TEST(OemToAnsi, KnownCharacters) {
  constexpr auto k850 = OemCodePage::Cp850;
  constexpr auto k437 = OemCodePage::Cp437;
  const Known cases[] = {
      {k850, 0x80, 0xC7},  // Ç
      {k850, 0x82, 0xE9},  // é
      {k850, 0xA0, 0xE1},  // á
      {k850, 0xA4, 0xF1},  // ñ
      {k850, 0xA5, 0xD1},  // Ñ
      {k850, 0xA6, 0xAA},  // ª
      {k850, 0xA8, 0xBF},  // ¿
      {k850, 0xAD, 0xA1},  // ¡
      {k850, 0x9E, 0xD7},  // ×
      {k850, 0x9F, 0x83},  // ƒ, in 1252's 0x80-0x9F block
      {k850, 0xB5, 0xC1},  // Á
      {k850, 0xD5, 'i'},   // dotless i
      {k850, 0xE1, 0xDF},  // ß
      {k850, 0xF8, 0xB0},  // °
      {k850, 0xF2, '='},   // double low line
      {k850, 0xFF, 0xA0},  // no-break space
      {k850, 0xC4, '-'},   // ─
      {k850, 0xCD, '-'},   // ═
      {k850, 0xDA, '+'},   // ┌
      {k850, 0xC5, '+'},   // ┼
      {k850, 0xC2, '-'},   // ┬
      {k850, 0xB3, 0xA6},  // │ becomes the broken bar
      {k850, 0xBA, 0xA6},  // ║
      {k850, 0xB0, 0xA6},  // ░
      {k850, 0xDC, '_'},   // ▄
      {k437, 0xE1, 0xDF},  // ß
      {k437, 0x82, 0xE9},  // é
      {k437, 0xA4, 0xF1},  // ñ
      {k437, 0x9B, 0xA2},  // ¢ where 850 has ø
      {k437, 0x9D, 0xA5},  // ¥
      {k437, 0x9E, 'P'},   // peseta sign
      {k437, 0xE0, 'a'},   // α
      {k437, 0xE3, 'p'},   // π
      {k437, 0xEA, 'O'},   // Ω
      {k437, 0xF7, 0x98},  // ≈ becomes the small tilde
      {k437, 0xF9, 0xB7},  // ∙
      {k437, 0xB7, '+'},   // ╖
      {k437, 0xD1, '-'},   // ╤
      {k437, 0xC6, 0xA6},  // ╞
  };
  for (const auto& c : cases) {
    auto got = oemToAnsiTable(c.page)[c.oem];
    EXPECT_EQ(got, c.ansi) << (c.page == k850 ? "850 " : "437 ") << std::hex << int{c.oem};
  }
}

// One byte through iconv from `from` to `to`; nullopt when iconv has no such character there.
std::optional<std::string> throughIconv(const char* from, const char* to, unsigned char byte) {
  iconv_t conversion = ::iconv_open(to, from);
  if (conversion == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
    return std::nullopt;
  }
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* inPointer = in;
  char* outPointer = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t done = ::iconv(conversion, &inPointer, &inLeft, &outPointer, &outLeft);
  ::iconv_close(conversion);
  if (done == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out, outPointer);
}

// Windows' best fit for the DOS characters Windows-1252 lacks, by the character (UTF-8):
// corners and crossings "+", horizontal lines and the tees off them "-", vertical lines,
// shades and blocks the broken bar, Greek and mathematical signs a Latin look-alike.
const std::map<std::string, unsigned char>& bestFit() {
  static const std::map<std::string, unsigned char> table = [] {
    std::map<std::string, unsigned char> fits;
    const std::pair<const char*, unsigned char> groups[] = {
        {"┐└├┼╗╝╚╔╬┘┌╖╕╜╛╙╘╒╓╫╪", '+'},
        {"┴┬─╩╦═╧╨╤╥", '-'},
        {"░▒▓│┤╣║╠█▌▐■╡╢╞╟", 0xA6},
        {"▄", '_'},
        {"▀", 0xAF},
        {"ı", 'i'},
        {"‗≡≥≤", '='},
        {"α", 'a'},
        {"Γ", 'G'},
        {"π", 'p'},
        {"Σ", 'S'},
        {"σ", 's'},
        {"τ", 't'},
        {"Φ", 'F'},
        {"Θ", 'T'},
        {"Ω", 'O'},
        {"δ", 'd'},
        {"∞", '8'},
        {"φ", 'f'},
        {"ε", 'e'},
        {"∩", 'n'},
        {"ⁿ", 'n'},
        {"√", 'v'},
        {"₧", 'P'},
        {"⌠", '('},
        {"⌡", ')'},
        {"≈", 0x98},
        {"∙", 0xB7},
        {"⌐", 0xAC},
    };
    for (const auto& [characters, fit] : groups) {
      const std::string_view all = characters;
      for (std::size_t i = 0; i < all.size();) {
        std::size_t length = 1;
        while (i + length < all.size() &&
               (static_cast<unsigned char>(all[i + length]) & 0xC0) == 0x80)
          ++length;
        fits.emplace(std::string(all.substr(i, length)), fit);
        i += length;
      }
    }
    return fits;
  }();
  return table;
}

// Every byte of both code pages against iconv's own tables: the character iconv reads in the
// DOS byte is the one written in 1252, and where 1252 has none, the best fit above.
TEST(OemToAnsi, EveryByteIsIconvsCharacterOrItsBestFit) {
  const std::pair<OemCodePage, const char*> pages[] = {{OemCodePage::Cp850, "CP850"},
                                                       {OemCodePage::Cp437, "CP437"}};
  for (const auto& [page, name] : pages) {
    const auto& table = oemToAnsiTable(page);
    int fitted = 0;
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
      const auto oem = static_cast<unsigned char>(byte);
      SCOPED_TRACE(std::string(name) + " byte " + std::to_string(byte));
      if (auto ansi = throughIconv(name, "WINDOWS-1252", oem)) {
        ASSERT_EQ(ansi->size(), 1u);
        EXPECT_EQ(table[oem], static_cast<unsigned char>((*ansi)[0]));
        continue;
      }
      const auto character = throughIconv(name, "UTF-8", oem);
      ASSERT_TRUE(character);
      const auto fit = bestFit().find(*character);
      ASSERT_NE(fit, bestFit().end()) << "no best fit for " << *character;
      EXPECT_EQ(table[oem], fit->second) << *character;
      ++fitted;
    }
    // The characters 1252 lacks: 31 in CP850, 74 in CP437.
    EXPECT_EQ(fitted, page == OemCodePage::Cp850 ? 31 : 74) << name;
  }
}

TEST(OemToAnsi, EveryByteBecomesSomethingPrintableOrStaysTheSameControl) {
  for (OemCodePage page : {OemCodePage::Cp850, OemCodePage::Cp437}) {
    const auto& table = oemToAnsiTable(page);
    for (unsigned b = 0; b < 0x80; ++b) EXPECT_EQ(table[b], b);
    for (unsigned b = 0x80; b < 0x100; ++b) {
      unsigned char a = table[b];
      bool undefinedIn1252 = a == 0x81 || a == 0x8D || a == 0x8F || a == 0x90 || a == 0x9D;
      EXPECT_TRUE(a >= 0x20 && a != 0x7F && !undefinedIn1252 && a != '?') << std::hex << b;
    }
  }
}

TEST(OemToAnsi, ConvertsTextAndKeepsControlBytes) {
  using namespace std::string_literals;
  const std::string box =
      "\xDA\xC4\xC4\xBF\r\n\xB3 A\xA4o \x0E\x1C"
      "5\0\xB3"s;
  const std::string expected =
      "+--+\r\n\xA6 A\xF1o \x0E\x1C"
      "5\0\xA6"s;
  EXPECT_EQ(oemToAnsi(box, OemCodePage::Cp850), expected);
  std::string inPlace = box;
  oemToAnsiInPlace(inPlace, OemCodePage::Cp850);
  EXPECT_EQ(inPlace, expected);
}

TEST(OemCodePageSetting, Only437SelectsCp437) {
  const std::pair<std::optional<std::string>, OemCodePage> cases[] = {
      {std::nullopt, OemCodePage::Cp850},
      {"437", OemCodePage::Cp437},
      {"850", OemCodePage::Cp850},
      {"1252", OemCodePage::Cp850},
  };
  for (const auto& [setting, page] : cases) {
    ScopedEnv env("FOLIOPRN_OEMCP", setting);
    EXPECT_EQ(oemCodePage(), page) << setting.value_or("(unset)");
  }
}

// The DOS screen's characters of every byte, as Python's codecs (an outside table) have them,
// and the best fit agreeing with them wherever Windows-1252 holds the character itself.
TEST(OemToUnicode, EveryByteIsItsDosCharacter) {
  for (const auto& [page, codec] :
       {std::pair{OemCodePage::Cp850, "cp850"}, std::pair{OemCodePage::Cp437, "cp437"}}) {
    SCOPED_TRACE(codec);
    const auto python =
        testing::runProgram({"/usr/bin/python3",
                             {"-c", std::string("print(' '.join(str(ord(bytes([b]).decode('") +
                                        codec + "'))) for b in range(256)))"}});
    const std::string& out = python.out;
    std::istringstream numbers(out);
    for (unsigned b = 0; b < 256; ++b) {
      unsigned expected = 0;
      ASSERT_TRUE(numbers >> expected) << "python3 gave no table: " << out;
      const auto byte = static_cast<unsigned char>(b);
      EXPECT_EQ(static_cast<unsigned>(oemCodePoint(byte, page)), expected) << "byte " << b;
      const unsigned char bestFit = oemToAnsiTable(page)[byte];
      if (b < 0x80 || cp1252::byteOf(expected) != '?' || expected == '?') {
        EXPECT_EQ(static_cast<unsigned>(ansiCodePoint(bestFit)), expected) << "byte " << b;
      }
    }
  }
}

TEST(Utf8, EveryWindows1252ByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = ansiToUtf8(all);
  EXPECT_EQ(utf8ToAnsi(utf8), all);

  EXPECT_EQ(ansiToUtf8("\x80"), "\xE2\x82\xAC");  // €
  EXPECT_EQ(ansiToUtf8("Impresi\xF3"
                       "n"),
            "Impresi\xC3\xB3"
            "n");
  EXPECT_EQ(ansiToUtf8("\x9F"), "\xC5\xB8");  // Ÿ
  EXPECT_EQ(ansiToUtf8("\x81"), "\xC2\x81");  // undefined: its C1 control
}

TEST(Utf8, WhatWindows1252CannotHoldBecomesAQuestionMark) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xC2\x80", "?"},     // U+0080 is a C1 control, not the euro sign
      {"\xC2\x8D", "\x8D"},  // one of the five undefined bytes
      {"\xC4\x80", "?"},     // Ā
      {"\xF0\x9F\x98\x80"
       "x",
       "?x"},                             // outside the BMP: one character, one "?"
      {"\xC0\xAE", "??"},                 // overlong "."
      {"\xE0\x80\xAE", "???"},            // overlong "." in three bytes
      {"\xED\xA0\x80", "???"},            // a surrogate
      {"\xF4\x90\x80\x80", "????"},       // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", "?????"},  // no such lead byte
      {"a\xC3", "a?"},                    // cut short at the end
      {"\xC3"
       "A\xC3\xA9",
       "?A\xE9"},  // a stray byte does not swallow what follows
      {"\xE2\x82", "??"},
  };
  for (const auto& [utf8, ansi] : cases) EXPECT_EQ(utf8ToAnsi(utf8), ansi) << utf8;
}

}  // namespace
}  // namespace folio::platform
