// Bar patterns checked against the standard element tables, each expected pattern built from
// named pieces. The symbologies a real reader can decode are judged by one in decoder_test;
// here are the ones no reader on the system reads (Matrix and Industrial 2 of 5, the EAN-5
// add-on alone), the exact module counts, and the cases where we chose how to encode.
#include "barcode/symbology.h"

#include <gtest/gtest.h>

#include <string>

#include "barcode/drawn_types.h"
#include "barcode/text_rules.h"

namespace folio::barcode {
namespace {

// Narrow and wide elements as modules.
const std::string nb = "1", wb = "111", ns = "0", ws = "000";

// ---- EAN/UPC pieces (ISO/IEC 15420).
const std::string L[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                         "0110001", "0101111", "0111011", "0110111", "0001011"};
const std::string G[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                         "0111001", "0000101", "0010001", "0001001", "0010111"};
const std::string R[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                         "1001110", "1010000", "1000100", "1001000", "1110100"};
const std::string guard = "101", centre = "01010";

// ---- Code 128 pieces (ISO/IEC 15417), as modules.
const std::string START_A = "11010000100", START_B = "11010010000", START_C = "11010011100";
const std::string STOP = "1100011101011";
const std::string CODE_B = "10111101110";  // value 100 (FNC4 in set B)
const std::string CODE_A = "11101011110";  // value 101 (FNC4 in set A)
const std::string CODE_C = "10111011110";  // value 99
const std::string SHIFT = "11110100010";   // value 98

// The standard pattern of a Code 128 value from its six element widths, bar first.
std::string c128(const char* widths) {
  std::string modules;
  for (int i = 0; widths[i] != 0; ++i) modules.append(widths[i] - '0', i % 2 == 0 ? '1' : '0');
  return modules;
}

TEST(Ean13, PatternFromPieces) {
  // 590123412345, check 7 (3*(9+1+3+1+3+5) + (5+0+2+4+2+4) = 66+17 = 83 -> 7);
  // leading 5 is parity row L G G L L G.
  const std::string expected = guard + L[9] + G[0] + G[1] + L[2] + L[3] + G[4] + centre + R[1] +
                               R[2] + R[3] + R[4] + R[5] + R[7] + guard;
  EXPECT_EQ(EAN13("590123412345"), expected);
  // Trimmed; the 13th digit is ignored and the check digit recomputed.
  EXPECT_EQ(EAN13(" 5901234123450 "), expected);
}

TEST(Ean13, EmptyAndNonDigitsAreZeros) {
  std::string zeros = guard;
  for (int i = 0; i < 6; ++i) zeros += L[0];
  zeros += centre;
  for (int i = 0; i < 6; ++i) zeros += R[0];
  zeros += guard;
  EXPECT_EQ(EAN13(""), zeros);
  EXPECT_EQ(EAN13("ab-.\x01\xE9"), zeros);
  EXPECT_EQ(EAN13_CHECK("000000000000"), '0');
  EXPECT_EQ(EAN13_CHECK("400638133393"), '1');
}

TEST(Upc, UpcAAndEan8) {
  // 03600029145, check 2 (3*(0+6+0+2+1+5) + (3+0+0+9+4) = 42+16 = 58 -> 2).
  EXPECT_EQ(UPC("03600029145", 11), guard + L[0] + L[3] + L[6] + L[0] + L[0] + L[0] + centre +
                                        R[2] + R[9] + R[1] + R[4] + R[5] + R[2] + guard);
  // 5512345, check 7 (3*(5+1+3+5) + (5+2+4) = 42+11 = 53 -> 7); any count but 11 means 7.
  const std::string ean8 =
      guard + L[5] + L[5] + L[1] + L[2] + centre + R[3] + R[4] + R[5] + R[7] + guard;
  EXPECT_EQ(UPC("5512345", 7), ean8);
  EXPECT_EQ(UPC("551234599", 8), ean8);
  EXPECT_EQ(UPC_CHECK("5512345", 7), '7');
  EXPECT_EQ(UPC().size(), 95u);
}

TEST(GuardOnly, SameWidthAsTheSymbols) {
  EXPECT_EQ(EAN13BL(12), guard + std::string(42, '0') + centre + std::string(42, '0') + guard);
  EXPECT_EQ(EAN13BL(8), guard + std::string(28, '0') + centre + std::string(28, '0') + guard);
  EXPECT_EQ(UPCABL(), EAN13BL(12));
  // The guard-only pattern has its bars exactly where the full symbol has its guards.
  const std::string full = EAN13("123456789012");
  const std::string guards = EAN13BL(12);
  for (std::size_t i = 0; i < guards.size(); ++i)
    if (guards[i] == '1') {
      EXPECT_EQ(full[i], '1') << "module " << i;
    }
}

TEST(Ean5, PatternFromPieces) {
  // 52495: checksum (3*(5+4+5) + 9*(2+9)) % 10 = (42+99) % 10 = 1 -> parity G L G L L.
  EXPECT_EQ(SUP5("52495"),
            std::string("1011") + G[5] + "01" + L[2] + "01" + G[4] + "01" + L[9] + "01" + L[5]);
  // Empty: 00000, checksum 0 -> parity G G L L L; 47 modules.
  const std::string zeros =
      std::string("1011") + G[0] + "01" + G[0] + "01" + L[0] + "01" + L[0] + "01" + L[0];
  EXPECT_EQ(SUP5(""), zeros);
  EXPECT_EQ(SUP5(" 0000099 "), zeros);
  EXPECT_EQ(zeros.size(), 47u);
}

// ---- 2 of 5 pieces: each digit's five elements, two wide.
const char* const TWO_OF_FIVE[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                   "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

std::string matrixDigit(int d) {  // bar space bar space bar, then a narrow space
  std::string modules;
  for (int k = 0; k < 5; ++k) {
    const bool wide = TWO_OF_FIVE[d][k] == 'w';
    modules += k % 2 == 0 ? (wide ? wb : nb) : (wide ? ws : ns);
  }
  return modules + ns;
}

std::string industrialDigit(int d) {  // five bars, each with a narrow space
  std::string modules;
  for (int k = 0; k < 5; ++k) modules += (TWO_OF_FIVE[d][k] == 'w' ? wb : nb) + ns;
  return modules;
}

TEST(Matrix2of5, PatternFromPieces) {
  const std::string guard25 = wb + ns + nb + ns + nb + ns;
  // 123, check 6 (3*3 + 2 + 1*3 = 14 -> 6).
  EXPECT_EQ(MAT25("123", Check::With),
            guard25 + matrixDigit(1) + matrixDigit(2) + matrixDigit(3) + matrixDigit(6) + guard25);
  // 1234: the weights run from the right (4*3 + 3 + 2*3 + 1 = 22 -> 8), so the check digit
  // is the one a scanner verifies; no digit is added in front.
  EXPECT_EQ(MAT25("1234", Check::With), guard25 + matrixDigit(1) + matrixDigit(2) +
                                            matrixDigit(3) + matrixDigit(4) + matrixDigit(8) +
                                            guard25);
  EXPECT_EQ(MAT25("12", Check::Without), guard25 + matrixDigit(1) + matrixDigit(2) + guard25);
}

// The number of bars: runs of bar modules.
int barCount(const std::string& pattern) {
  int bars = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    bars += pattern[i] == '1' && (i == 0 || pattern[i - 1] != '1');
  return bars;
}

TEST(Industrial2of5, PatternFromPieces) {
  const std::string start = wb + ns + wb + ns + nb + ns;
  const std::string stop = wb + ns + nb + ns + wb + ns;
  // One digit 7, check 9 (7*3 = 21 -> 9): 3 + 5 + 5 + 3 = 16 bars, each with its space.
  const std::string seven = start + industrialDigit(7) + industrialDigit(9) + stop;
  EXPECT_EQ(IND25("7", Check::With), seven);
  EXPECT_EQ(barCount(seven), 16);
  // Not trimmed, a non-digit is the digit 0: " 5" is 0 5, check 5*3 + 0 = 15 -> 5.
  EXPECT_EQ(IND25(" 5", Check::With),
            start + industrialDigit(0) + industrialDigit(5) + industrialDigit(5) + stop);
}

TEST(Interleaved2of5, PatternFromPieces) {
  // 1234 -> 01234, check 4*3 + 3 + 2*3 + 1 + 0 = 22 -> 8: pairs 01, 23, 48.
  const auto pair = [](int bars, int spaces) {
    std::string modules;
    for (int k = 0; k < 5; ++k) {
      modules += TWO_OF_FIVE[bars][k] == 'w' ? wb : nb;
      modules += TWO_OF_FIVE[spaces][k] == 'w' ? ws : ns;
    }
    return modules;
  };
  const std::string start = nb + ns + nb + ns, stop = wb + ns + nb + ns;
  EXPECT_EQ(INT25("1234", Check::With), start + pair(0, 1) + pair(2, 3) + pair(4, 8) + stop);
  EXPECT_EQ(INT25("123", Check::Without), start + pair(0, 1) + pair(2, 3) + stop);
}

TEST(Code39, LengthsAndSkips) {
  // 40 characters: the first 32, plus start, check and stop: 35 characters of 16 modules.
  EXPECT_EQ(CODE3_9(std::string(40, 'A'), Check::With).size(), 35u * 16);
  // "#", "*", control and high bytes are not Code 39 data: skipped, not counted in the check.
  EXPECT_EQ(CODE3_9("#A*\x01\xC1" "b", Check::With), CODE3_9("AB", Check::With));
  EXPECT_EQ(CODE3_9("", Check::Without).size(), 2u * 16);
  // Start "*" is n w n n w n w n n, then the narrow gap.
  EXPECT_EQ(CODE3_9("", Check::Without).substr(0, 16),
            nb + ws + nb + ns + wb + ns + wb + ns + nb + ns);
}

TEST(Codabar, AliasesAndSkips) {
  EXPECT_EQ(CODABAR("T1N"), CODABAR("A1B"));
  EXPECT_EQ(CODABAR("*1e"), CODABAR("C1D"));
  EXPECT_EQ(CODABAR("a1#2 b"), CODABAR("A12B"));
  // "0" is n n n n n w w: bar space bar space bar, wide space, wide bar, then the gap.
  EXPECT_EQ(CODABAR("0"), nb + ns + nb + ns + nb + ws + wb + ns);
  EXPECT_EQ(CODABAR(""), "");
}

TEST(Code128, SymbolValuesFromTheTable) {
  // Value 77 is set B "m" and set C pair 77: widths 4 1 3 1 1 1.
  const std::string v77 = c128("413111");
  // Set B "m": check (104 + 77) % 103 = 78, widths 2 4 1 1 1 2.
  EXPECT_EQ(CODE128("m", "B"), START_B + v77 + c128("241112") + STOP);
  // Set C "77": check (105 + 77) % 103 = 79, widths 1 3 4 1 1 1.
  EXPECT_EQ(CODE128("77", "c"), START_C + v77 + c128("134111") + STOP);
  // A blank in set B is value 0 with no Shift: check 104 % 103 = 1.
  EXPECT_EQ(CODE128(" ", "B"), START_B + c128("212222") + c128("222122") + STOP);
}

TEST(Code128, SetChangesCountInTheChecksum) {
  // Set C 12345: pairs 12 and 34 at positions 1 and 2, Code B at 3, "5" (value 21) at 4:
  // check (105 + 12 + 68 + 300 + 84) % 103 = 569 % 103 = 54.
  EXPECT_EQ(CODE128("12345", "C"), START_C + c128("112232") + c128("131123") + CODE_B +
                                       c128("213212") + c128("311123") + STOP);
  // Set A: a control character is its value + 64 (TAB is 73); "a" needs Code B, which
  // latches: the following "b" follows directly in set B. Check (103 + 73 + 200 + 65*3 +
  // 66*4) % 103 = 835 % 103 = 11.
  EXPECT_EQ(CODE128("\tab", "A"), START_A + c128("142112") + CODE_B + c128("121124") +
                                      c128("121421") + c128("231212") + STOP);
  // Set B: a control character is shifted: Shift, then value 65 (SOH).
  // Check (104 + 98 + 65*2) % 103 = 332 % 103 = 23.
  EXPECT_EQ(CODE128("\x01", "B"), START_B + SHIFT + c128("121124") + c128("312131") + STOP);
}

TEST(Code128, OpenCasesStayReadable) {
  // After Code B in set A the symbol is in set B, so a later control character is shifted
  // rather than taken as a set-B value: "a" (65) at 2, Shift at 3, SOH (65) at 4.
  // Check (103 + 100 + 130 + 294 + 260) % 103 = 887 % 103 = 63.
  EXPECT_EQ(CODE128("a\x01", "A"),
            START_A + CODE_B + c128("121124") + SHIFT + c128("121124") + c128("111224") + STOP);
  // Bytes 128-255 are FNC4 and the byte less 128; E9 is "i" (73) in set B.
  // Check (104 + 100 + 73*2) % 103 = 350 % 103 = 41.
  EXPECT_EQ(CODE128("\xE9", "B"), START_B + CODE_B + c128("142112") + c128("231311") + STOP);
  // 0x81 less 128 is SOH, a set-A character: from set B latch to A, then FNC4 (101 in A).
  // Check (104 + 101 + 202 + 65*3) % 103 = 602 % 103 = 87.
  EXPECT_EQ(CODE128("\x81", "B"),
            START_B + CODE_A + CODE_A + c128("121124") + c128("421112") + STOP);
  // A pair that is not two digits goes to set B, and the next digit pair back to set C:
  // Code B (100) at 1, "-" (13) at 2, "1" (17) at 3, Code C (99) at 4, 23 at 5.
  // Check (105 + 100 + 26 + 51 + 396 + 115) % 103 = 793 % 103 = 72.
  EXPECT_EQ(CODE128("-123", "C"), START_C + CODE_B + c128("122132") + c128("123221") + CODE_C +
                                      c128("312131") + c128("122411") + STOP);
  // An unknown set is refused with an empty pattern, for the caller to report.
  EXPECT_EQ(CODE128("1", "D"), "");
  EXPECT_EQ(CODE128("1", ""), "");
  EXPECT_EQ(CODE128("1", "AB"), "");
}

TEST(Code128, EveryByteEncodesInEverySet) {
  for (const char* set : {"A", "B", "C"})
    for (int c = 0; c < 256; ++c) {
      const std::string pattern = CODE128(std::string(1, static_cast<char>(c)), set);
      // Start, the symbols of the byte, check: 11 modules each; stop of 13.
      EXPECT_GE(pattern.size(), 3u * 11 + 13) << set << c;
      EXPECT_EQ((pattern.size() - 13) % 11, 0u) << set << c;
      EXPECT_EQ(pattern.substr(pattern.size() - 13), STOP);
    }
}

// Fields long enough that their weighted sums pass 2^31 still end in the right check symbol.
TEST(Code128, LongFieldsKeepTheirCheckSymbol) {
  // 11410 "A" (value 33) at positions 1 to 11410: 104 + 33 * 11410 * 11411 / 2 = 2148292019,
  // and 2148292019 % 103 = 7, widths 1 2 2 3 1 2.
  const std::string pattern = CODE128(std::string(11410, 'A'), "B");
  ASSERT_EQ(pattern.size(), 11u * 11412 + 13);
  EXPECT_EQ(pattern.substr(pattern.size() - 24), c128("122312") + STOP);
  // 3327 bytes FE: FNC4 (100) and "~" (94) each, at positions 1 to 6654: check 35, widths
  // 1 3 1 3 2 1.
  const std::string extended = CODE128(std::string(3327, '\xFE'), "B");
  ASSERT_EQ(extended.size(), 11u * 6656 + 13);
  EXPECT_EQ(extended.substr(extended.size() - 24), c128("131321") + STOP);
  // 1100 times 9F FF: latch A, FNC4, 95, latch B, FNC4, 95, at positions 1 to 6600: check
  // 101, the pattern of Code A.
  std::string bytes;
  for (int i = 0; i < 1100; ++i) bytes += "\x9F\xFF";
  const std::string mixed = CODE128(bytes, "B");
  ASSERT_EQ(mixed.size(), 11u * 6602 + 13);
  EXPECT_EQ(mixed.substr(mixed.size() - 24), CODE_A + STOP);
}

TEST(CheckDigits, Mod10OfAHundredAndTwentyMillionNines) {
  // Weights 3 and 1 from the right: 60 million pairs weigh 9 * 4 each, 2.16e9 in all, a
  // multiple of 10.
  EXPECT_EQ(mod10CheckDigit(std::string(120'000'000, '9')), 0);
  EXPECT_EQ(mod10CheckDigit(std::string(120'000'001, '9')), 3);  // 2.16e9 + 27
}

TEST(DrawnTypes, TableIsConsistent) {
  for (std::size_t i = 0; i < kDrawnTypes.size(); ++i) {
    // No name may hide a later one by being its beginning.
    for (std::size_t j = i + 1; j < kDrawnTypes.size(); ++j)
      EXPECT_FALSE(kDrawnTypes[j].name.starts_with(kDrawnTypes[i].name))
          << kDrawnTypes[i].name << " hides " << kDrawnTypes[j].name;
    EXPECT_EQ(findDrawnType(kDrawnTypes[i].name), &kDrawnTypes[i]);
    EXPECT_EQ(kDrawnTypes[i].symbology == Symbology::Code128,
              !CODE128("1", kDrawnTypes[i].code128Set).empty());
  }
  EXPECT_EQ(findDrawnType("EAN13XYZ")->symbology, Symbology::Ean13);
  EXPECT_EQ(findDrawnType("ean13"), nullptr);
  EXPECT_EQ(findDrawnType("CODE128"), nullptr);
  EXPECT_EQ(findDrawnType(""), nullptr);
}

}  // namespace
}  // namespace folio::barcode
