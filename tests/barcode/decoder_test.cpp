// Our bar patterns as a real reader sees them: each pattern is drawn as an image and must
// decode to the data with its check character, where the symbology has one. zbar judges
// everything it reads; zxing-cpp judges what zbar cannot: the Code 128 bytes 128-255 (zbar
// drops FNC4) and the EAN-5 add-on.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "barcode/peers.h"
#include "barcode/symbology.h"
#include "support/temp_dir.h"

namespace folio::barcode {
namespace {

struct Case {
  std::string name;
  std::string pattern;
  std::string expected;  // the reader's data, check character included
};

std::vector<Case> ean13Cases() {
  std::vector<Case> cases = {
      {"Worked", EAN13("590123412345"), "5901234123457"},
      {"Empty", EAN13(""), "0000000000000"},
      {"TrimmedAndCut", EAN13(" 4006381333931999 "), "4006381333931"},
      {"NonDigitsAreZeros", EAN13("12A45678901B"), "1204567890107"},
  };
  // One for each leading digit, so that every parity row is read.
  const char* const withCheck[] = {"0123456789012", "1123456789011", "2123456789010",
                                   "3123456789019", "4123456789018", "5123456789017",
                                   "6123456789016", "7123456789015", "8123456789014",
                                   "9123456789013"};
  for (const char* code : withCheck)
    cases.push_back({std::string("Leading") + code[0], EAN13(std::string(code, 12)), code});
  return cases;
}

std::vector<Case> ean8Cases() {
  return {
      {"Worked", UPC("5512345", 7), "55123457"},
      {"Other", UPC("9638507", 8), "96385074"},
      {"Empty", UPC("", 7), "00000000"},
      {"Cut", UPC("12345678999", 7), "12345670"},
  };
}

std::vector<Case> upcaCases() {
  return {
      {"Worked", UPC("03600029145"), "036000291452"},
      {"Empty", UPC(""), "000000000000"},
      {"Padded", UPC(" 7 "), "700000000009"},
  };
}

std::vector<Case> code39Cases() {
  return {
      // A=10 B=11 -=36 1 2: 60 % 43 = 17 -> H.
      {"Worked", CODE3_9("AB-12", Check::With), "AB-12H"},
      // Nothing but the check character of an empty sum.
      {"Empty", CODE3_9("", Check::With), "0"},
      // Upper-cased: C12 O24 D13 E14 blank38 3 9 = 113 % 43 = 27 -> R.
      {"LowerCase", CODE3_9("code 39", Check::With), "CODE 39R"},
      // 40 characters, the first 32 kept: A-Z are 585, 0-5 are 15; 600 % 43 = 41 -> +.
      {"CutAt32", CODE3_9("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. $", Check::With),
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345+"},
      // $39 /40 +41 %42 .37 = 199 % 43 = 27 -> R.
      {"Symbols", CODE3_9("$/+%.", Check::With), "$/+%.R"},
      // Skipped characters, "*" among them, count nothing: A B = 21 -> L.
      {"Skips", CODE3_9("#A*B\x01\xE9", Check::With), "ABL"},
  };
}

std::string allPairs() {
  std::string digits;
  for (int p = 0; p < 100; ++p) digits += std::to_string(p / 10) + std::to_string(p % 10);
  return digits;
}

std::string printableAscii() {
  std::string text;
  for (int c = 32; c < 128; ++c) text += static_cast<char>(c);
  return text;
}

std::vector<Case> code128Cases() {
  return {
      {"A_Upper", CODE128("HELLO WORLD", "A"), "HELLO WORLD"},
      {"A_Control", CODE128("TAB\tNUL" + std::string(1, '\0') + "US\x1F", "A"),
       "TAB\tNUL" + std::string(1, '\0') + "US\x1F"},
      {"A_LowerLatchesB", CODE128("ABCabc", "A"), "ABCabc"},
      {"A_ControlAfterLatch", CODE128("a\x01" "b\x02" "c", "A"), "a\x01" "b\x02" "c"},
      {"B_Mixed", CODE128("Hello, World!", "B"), "Hello, World!"},
      {"B_Blanks", CODE128(" lead and trail ", "B"), " lead and trail "},
      {"B_Shifts", CODE128("a\tb\x01\x02~\x7F", "B"), "a\tb\x01\x02~\x7F"},
      {"B_AllPrintable", CODE128(printableAscii(), "B"), printableAscii()},
      {"C_Even", CODE128("123456", "C"), "123456"},
      {"C_Odd", CODE128("12345", "C"), "12345"},
      {"C_OneDigit", CODE128("7", "C"), "7"},
      {"C_Zeros", CODE128("0000", "C"), "0000"},
      {"C_AllPairs", CODE128(allPairs(), "C"), allPairs()},
      // Check values 96, 97 and 102, which no data character takes: (105 + p) % 103, and
      // (105 + 0 + 50*2) % 103.
      {"C_Check96", CODE128("94", "C"), "94"},
      {"C_Check97", CODE128("95", "C"), "95"},
      {"C_Check102", CODE128("0050", "C"), "0050"},
      {"C_NonDigitPair", CODE128("-123", "C"), "-123"},
      {"C_LettersBetween", CODE128("12AB34", "C"), "12AB34"},
      {"C_ControlLeftOver", CODE128("12\x01", "C"), "12\x01"},
  };
}

std::vector<Case> interleavedCases() {
  return {
      // 123 + check 6; 1234 -> 01234 + check 8.
      {"Worked", INT25("123", Check::With), "1236"},
      {"EvenGainsZero", INT25("1234", Check::With), "012348"},
      // 1*3 + 0 + 9*3 + 8 + 7*3 + 6 + 5*3 + 4 + 3*3 + 2 + 1*3 = 98 -> 2.
      {"Long", INT25("12345678901", Check::With), "123456789012"},
      // Non-digits are drawn as 0: 012A4 is 0 1 2 0 4, 4*3 + 0 + 2*3 + 1 + 0 = 19 -> 1.
      {"NonDigit", INT25("12A4", Check::With), "012041"},
  };
}

std::vector<Case> codabarCases() {
  // zbar reports the start and stop letters with the data.
  return {
      {"Worked", CODABAR("A123B"), "A123B"},
      {"Aliases", CODABAR("T40156E"), "A40156D"},
      {"Symbols", CODABAR("c-$:/.+d"), "C-$:/.+D"},
      {"Skips", CODABAR("a1#2 b"), "A12B"},
  };
}

struct Suite {
  std::vector<Case> (*cases)();
  const char* symbology;
  const char* settings;
};

struct ZbarCase {
  Suite suite;
  Case c;
};
void PrintTo(const ZbarCase& z, std::ostream* out) { *out << z.suite.symbology << " " << z.c.name; }

class ZbarReads : public ::testing::TestWithParam<ZbarCase> {};

TEST_P(ZbarReads, TheDataWithItsCheckCharacter) {
  const auto& [suite, c] = GetParam();
  testing::TempDir dir;
  const auto image = dir.file("pattern.pgm");
  testing::writePatternPgm(image, c.pattern);
  EXPECT_EQ(testing::zbarRead(image, suite.symbology, suite.settings),
            std::vector<std::string>{c.expected});
}

std::vector<ZbarCase> zbarCases() {
  const Suite suites[] = {
      {ean13Cases, "ean13", ""},
      {ean8Cases, "ean8", ""},
      {upcaCases, "upca", "-Sean13.enable"},  // zbar finds UPC-A through its EAN-13 reader
      {code39Cases, "code39", ""},
      {code128Cases, "code128", ""},
      {interleavedCases, "i25", "-Si25.min-length=0"},
      {codabarCases, "codabar", "-Scodabar.min-length=0"},
  };
  std::vector<ZbarCase> all;
  for (const Suite& suite : suites)
    for (Case& c : suite.cases()) all.push_back({suite, std::move(c)});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Symbologies, ZbarReads, ::testing::ValuesIn(zbarCases()),
                         [](const auto& row) {
                           return std::string(row.param.suite.symbology) + "_" +
                                  row.param.c.name;
                         });

// ---- What zbar cannot read.

std::string zxingReading(const std::string& pattern, bool addOn = false) {
  testing::TempDir dir;
  const auto image = dir.file("pattern.pgm");
  testing::writePatternPgm(image, pattern);
  const auto symbols = testing::zxingRead(image, addOn);
  return symbols.size() == 1 ? symbols[0] : "(" + std::to_string(symbols.size()) + " symbols)";
}

TEST(ZxingReads, Code128HighBytesAsFnc4) {
  const struct {
    const char* set;
    std::string text;
  } cases[] = {
      {"B", "caf\xE9"},
      {"A", "\xC1\x81\xFF"},  // FNC4 with a set-A character, a control and one above "_"
      {"B", "\x80\x9F\xA0\xE0"},
      {"C", "12\xE9" "34"},
      {"A", "a\x81"},  // after Code B, the high control byte latches back to set A
  };
  for (const auto& c : cases)
    EXPECT_EQ(zxingReading(CODE128(c.text, c.set)), "Code128:" + c.text) << "set " << c.set;
}

TEST(ZxingReads, Ean5AddOnInEveryParityRow) {
  // Add-on placed after an EAN-13 with the standard gap; one text for each checksum 0-9.
  const char* const texts[] = {"00000", "12345", "00004", "00001", "00008",
                               "5",     "00002", "00030", "00020", "00010"};
  for (const char* text : texts) {
    const std::string addOn = std::string(text) + std::string(5 - std::strlen(text), '0');
    EXPECT_EQ(zxingReading(EAN13("590123412345") + std::string(9, '0') + SUP5(text), true),
              "EAN13:5901234123457 " + addOn);
  }
}

}  // namespace
}  // namespace folio::barcode
