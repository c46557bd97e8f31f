/*
 * Pins down how numbers are written into a PDF: two-decimal values by a table of edge cases and by
 * comparison with printf, then whole numbers, padded offsets and colour components by example.
 */
#include "pdf/pdf_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace folio::pdf {
namespace {

std::string fixed(double value) {
  std::string out;
  appendFixed(out, value);
  return out;
}

TEST(PdfNumber, FixedHasTwoDecimalsWithoutBlanks) {
  // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12 and
  // 0.38.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.00"},
      {10, "10.00"},
      {595.44, "595.44"},
      {8.27 * 72, "595.44"},
      {11.69 * 72, "841.68"},
      {1 - 1 / 100.0, "0.99"},
      {-28.3464, "-28.35"},
      {-0.001, "0.00"},
      {-0.0, "0.00"},
      {0.125, "0.12"},
      {0.375, "0.38"},
      {2.675, "2.67"},  // the doubles lie below
      {12345678.9, "12345678.90"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed(c.value), c.text) << c.value;
  // 301 digits, the point and two decimals make 304.
  EXPECT_EQ(fixed(1e300).size(), 304u);  // every digit, no exponent: PDF has none
}

// The fast path must round as exact decimal rounding does, which is what printf does.
TEST(PdfNumber, FixedAgreesWithPrintfOverPageCoordinates) {
  // The fixed seed gives the same values on every run.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> coordinate(-2000, 2000);
  char expected[64];
  for (int i = 0; i < 200000; ++i) {
    // The second half walks from -250 to 249.995 in steps of 0.005.
    double value = i < 100000 ? coordinate(random) : (i - 150000) / 200.0;  // every tie too
    std::snprintf(expected, sizeof expected, "%.2f", value);
    // printf keeps the sign of a negative value that rounds to zero; appendFixed must drop it.
    std::string want = std::string(expected) == "-0.00" ? "0.00" : expected;
    ASSERT_EQ(fixed(value), want) << value;
  }
}

TEST(PdfNumber, WholeNumbersOffsetsAndColourComponents) {
  std::string out;
  appendWhole(out, 0);
  out += ' ';
  appendWhole(out, 18446744073709551615ull);
  EXPECT_EQ(out, "0 18446744073709551615");
  out.clear();
  appendOffset(out, 1234);
  EXPECT_EQ(out, "0000001234");
  EXPECT_EQ(colourComponent(0), "0.00");
  // 128 / 255 is 0.50196, hence 0.50.
  EXPECT_EQ(colourComponent(128), "0.50");
  EXPECT_EQ(colourComponent(255), "1.00");
}

}  // namespace
}  // namespace folio::pdf
