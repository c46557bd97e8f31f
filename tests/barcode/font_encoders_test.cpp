// The barcode-font encoders, byte for byte: the glyph codes are fixed by the fonts.
#include "barcode/font_encoders.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "barcode/font_form.h"
#include "barcode/symbology.h"

namespace folio::barcode {
namespace {

std::string bytes(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text += static_cast<char>(code);
  return text;
}

TEST(FontEncoders, WorkedExamples) {
  EXPECT_EQ(STRTO39("AB-12"), "*AB-12*");
  // 12345 -> 012345: pairs 1, 23, 45; check (105 + 1*1 + 23*2 + 45*3) % 103 = 287 % 103 = 81.
  EXPECT_EQ(STRTO128C("12345"), bytes({137, 33, 55, 77, 113, 138}));
  // Pairs 0, 0 are glyph 232, not the blank; check 105 % 103 = 2.
  EXPECT_EQ(STRTO128C("0000"), bytes({137, 232, 232, 34, 138}));
  EXPECT_EQ(STRTOEAN13("590123412345", true), "5901234123457");
  // Leading 5 -> "#"+5; left half 9 0 1 2 3 4 in sets A B B A A B; right half 1 2 3 4 5 7 in C.
  EXPECT_EQ(STRTOEAN13("590123412345", false),
            bytes({40, 33, 57, 65, 66, 50, 51, 69, 45, 98, 99, 100, 101, 102, 104, 33}));
  EXPECT_EQ(STRTOEAN8("5512345", true), "55123457");
  // 123: check 3*3 + 2*1 + 1*3 = 14 -> 6; pairs 12, 36.
  EXPECT_EQ(STRTOI2OF5("123"), bytes({40, 60, 84, 41}));
  // 1234: check 4*3 + 3 + 2*3 + 1 = 22 -> 8; 12348 gains a leading 0: pairs 1, 23, 48.
  EXPECT_EQ(STRTOI2OF5("1234"), bytes({40, 49, 71, 96, 41}));
}

TEST(FontEncoders, Code39PassesTheTextUnchanged) {
  EXPECT_EQ(STRTO39(""), "**");
  EXPECT_EQ(STRTO39(" ab#\x01\xE9 "), "* ab#\x01\xE9 *");
}

TEST(FontEncoders, Code128AandB) {
  // Start A (135); "A" is value 33 -> byte 65; a data blank is value 0 -> byte 232;
  // check (103 + 33*1 + 0*2) % 103 = 33 -> byte 65; stop 138.
  EXPECT_EQ(STRTO128A("A "), bytes({135, 65, 232, 65, 138}));
  // Lower case is outside set A: both letters become blanks (232) and weigh nothing.
  EXPECT_EQ(STRTO128A("ab"), bytes({135, 232, 232, 232, 138}));
  // "`" (96) is the last character of set A, value 64.
  // Check (103 + 64) % 103 = 64 -> byte 96.
  EXPECT_EQ(STRTO128A("`"), bytes({135, 96, 96, 138}));
  // Set B reaches code 131: DEL is value 95 -> 192, byte 128 value 96 -> 193, 131 value 99.
  // Check (104 + 95*1 + 96*2 + 99*3) % 103 = 688 % 103 = 70 -> byte 102.
  EXPECT_EQ(STRTO128B(bytes({127, 128, 131})), bytes({136, 192, 193, 131, 102, 138}));
  // Bytes past 131 and control characters become blanks.
  // Check (104 + 0 + 0 + 33*3) % 103 = 100 -> byte 132.
  EXPECT_EQ(STRTO128B(bytes({200, 9, 65})), bytes({136, 232, 232, 65, 132, 138}));
  // A check value of 0 is glyph 232, never the blank: "\"" (value 2) and "R" (value 50)
  // give (104 + 2*1 + 50*2) % 103 = 0; an empty text in set A gives 103 % 103 = 0.
  EXPECT_EQ(STRTO128B("\"R"), bytes({136, 34, 82, 232, 138}));
  EXPECT_EQ(STRTO128A(""), bytes({135, 232, 138}));
}

TEST(FontEncoders, Code128OfLongFieldsKeepsItsCheckGlyph) {
  // 11410 "A" (value 33): 33 * 11410 * 11411 / 2 = 2148291915, past 2^31; with start B (104)
  // the check is 7 (glyph 39), with start A (103) it is 6 (glyph 38).
  const std::string a(11410, 'A');
  EXPECT_EQ(STRTO128B(a), bytes({136}) + a + bytes({39, 138}));
  EXPECT_EQ(STRTO128A(a), bytes({135}) + a + bytes({38, 138}));
}

TEST(FontEncoders, Code128C) {
  // The single digit 7 is the pair 07; check (105 + 7) % 103 = 9.
  EXPECT_EQ(STRTO128C("7"), bytes({137, 39, 41, 138}));
  // Trimmed before padding; pairs read as the number they begin with: "4x" is 4, "x4" 0.
  // Check (105 + 12*1 + 4*2 + 0*3) % 103 = 125 % 103 = 22.
  EXPECT_EQ(STRTO128C("  124xx4 "), bytes({137, 44, 36, 232, 54, 138}));
  // Value 95 is glyph 192, 96 is 193: check (105 + 95 + 96*2) % 103 = 392 % 103 = 83.
  EXPECT_EQ(STRTO128C("9596"), bytes({137, 192, 193, 115, 138}));
}

TEST(FontEncoders, Ean13) {
  EXPECT_EQ(STRTOEAN13("  590123412345 ", true), "5901234123457");
  EXPECT_EQ(STRTOEAN13("59012341234", true), "");
  EXPECT_EQ(STRTOEAN13("5901234123457", false), "");
  EXPECT_EQ(STRTOEAN13("", false), "");
  // A non-digit counts as 0 everywhere: leading glyph "#", all left digits in set A.
  // Digits x00000000001 -> check: 1 at position 12 weighs 3 -> 7.
  EXPECT_EQ(STRTOEAN13("x00000000001", true), "x000000000017");
  EXPECT_EQ(STRTOEAN13("x00000000001", false), "#!000000-aaaabh!");
  // Every parity row: leading 1 is LLGLGG, leading 9 is LGGLGL.
  EXPECT_EQ(STRTOEAN13("111111111111", false).substr(0, 8), "$!11B1BB");
  EXPECT_EQ(STRTOEAN13("999999999999", false).substr(0, 8), ",!9JJ9J9");
}

TEST(FontEncoders, Ean8) {
  EXPECT_EQ(STRTOEAN8(" 5512345 ", false), "!5512-defh!");
  EXPECT_EQ(STRTOEAN8("551234", true), "");
  EXPECT_EQ(STRTOEAN8("55123457", false), "");
  // 9638507: 9*3 + 6 + 3*3 + 8 + 5*3 + 0 + 7*3 = 86 -> 4.
  EXPECT_EQ(STRTOEAN8("9638507", true), "96385074");
}

TEST(FontEncoders, Interleaved2of5) {
  // Trimmed; an empty text is the check digit 0 alone, padded: pair 00.
  EXPECT_EQ(STRTOI2OF5("  "), bytes({40, 48, 41}));
  // Pairs from 50 up are bytes 192 and above: 5 -> check 5*3 = 15 -> 5; pair 55 -> 197.
  EXPECT_EQ(STRTOI2OF5("5"), bytes({40, 197, 41}));
  // 99999: 9*3 + 9 + 9*3 + 9 + 9*3 = 99 -> 1; 999991: pairs 99, 99, 91 -> 241, 241, 233.
  EXPECT_EQ(STRTOI2OF5("99999"), bytes({40, 241, 241, 233, 41}));
  // A non-digit is 0 in the check digit and ends the pair's number: "1a" + check.
  // Check: a (0)*3 + 1*1 = 1 -> 9; "1a9" -> "01a9": pairs 01 -> 1, "a9" -> 0.
  EXPECT_EQ(STRTOI2OF5("1a"), bytes({40, 49, 48, 41}));
}

// The font forms drawn as bars carry the data the glyph strings carry.
TEST(FontFormBars, CarryWhatTheFontFormCarries) {
  EXPECT_EQ(code128CDigits(" 123 "), "0123");
  EXPECT_EQ(code128CDigits("1a"), "01");  // a pair is the number it begins with
  EXPECT_EQ(fontFormCode128C("123").pattern, CODE128("0123", "C"));
  EXPECT_EQ(fontFormCode39("ab-1").pattern, CODE3_9("AB-1", Check::Without));
  EXPECT_EQ(fontFormInterleaved25(" 12 ").pattern, INT25("12", Check::With));
  const FontFormBars ean = fontFormEan13(" 590123412345 ");
  EXPECT_EQ(ean.pattern, EAN13("590123412345"));
  EXPECT_EQ(ean.guards, EAN13BL(12));
  EXPECT_TRUE(fontFormEan13("12345").pattern.empty());  // STRTOEAN13 has nothing either
}

}  // namespace
}  // namespace folio::barcode
