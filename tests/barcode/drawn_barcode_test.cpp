// Drawn barcodes: where the engine puts every bar module, in both units and orientations,
// and, rasterised from those rectangles, what a real reader makes of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "barcode/bars.h"
#include "barcode/drawn_types.h"
#include "barcode/peers.h"
#include "barcode/symbology.h"
#include "engine/messages.h"
#include "support/recording_backend.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace folio::engine {
namespace {

struct Bar {
  double top, left, bottom, right;
  Colour colour;
};

// The recording back-end, with each bar kept as numbers as well.
class BarBackend : public testing::RecordingBackend {
 public:
  std::vector<Bar> bars;

 protected:
  void PrintBarcodeX(double nTop, double nLeft, double nBottom, double nRight,
                     const Colour& colour) override {
    RecordingBackend::PrintBarcodeX(nTop, nLeft, nBottom, nRight, colour);
    bars.push_back({nTop, nLeft, nBottom, nRight, colour});
  }
};

double widest(const std::vector<Bar>& bars) {
  double right = 0;
  for (const Bar& bar : bars) right = std::max(right, bar.right);
  return right;
}

// The bars of a pattern, as [first module, end module) runs of "1".
std::vector<std::pair<std::size_t, std::size_t>> runsOf(const std::string& pattern) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] == '1' && (i == 0 || pattern[i - 1] != '1'))
      runs.push_back({i, i + 1});
    else if (pattern[i] == '1')
      runs.back().second = i + 1;
  return runs;
}

TEST(DrawnBarcode, Ean13GeometryInMillimetres) {
  BarBackend engine;
  engine.SetUnits("MM");
  engine.PrintBarcode(20, 30, "590123412345", "EAN13", std::nullopt, std::nullopt, 0.35, 12);

  const std::string symbol = barcode::EAN13("590123412345");
  const std::string guards = barcode::EAN13BL(12);
  // One rectangle per bar, a wide bar as one: the symbol's bars, then the guards' again.
  const auto symbolRuns = runsOf(symbol), guardRuns = runsOf(guards);
  ASSERT_EQ(engine.bars.size(), symbolRuns.size() + guardRuns.size());
  // The first module sits exactly at the corner, no margin, no quiet zone; digit bars are
  // 0.9 of the height, and the guards, drawn again at the full height, 10 % longer.
  // 0.35 mm is drawn as 8 dots of 1/600 inch, 0.338667 mm: 32.17 mm wide.
  const double module = 8 * 25.4 / 600;
  EXPECT_EQ(engine.calls.front(), "PrintBarcodeX 20,30,30.8,30.338667 {1,1,1}");
  EXPECT_NEAR(widest(engine.bars), 30 + 95 * module, 1e-9);
  for (std::size_t i = 0; i < engine.bars.size(); ++i) {
    const Bar& bar = engine.bars[i];
    const bool guard = i >= symbolRuns.size();
    const auto [first, end] = guard ? guardRuns[i - symbolRuns.size()] : symbolRuns[i];
    EXPECT_DOUBLE_EQ(bar.top, 20);
    EXPECT_DOUBLE_EQ(bar.bottom, guard ? 32 : 30.8);
    // Both edges straight from the origin: the same numbers the neighbouring spaces end at.
    EXPECT_EQ(bar.left, 30 + static_cast<double>(first) * module);
    EXPECT_EQ(bar.right, 30 + static_cast<double>(end) * module);
  }
  // The last guard bar, module 94.
  EXPECT_EQ(engine.calls.back(), "PrintBarcodeX 20,61.834667,32,62.173333 {1,1,1}");
  // Millimetre units leave the scale at one.
  EXPECT_EQ(engine.nmVer, 1);
  EXPECT_EQ(engine.nmHor, 1);
  EXPECT_EQ(engine.nvFij, 0);
  EXPECT_EQ(engine.nhFij, 0);
}

TEST(DrawnBarcode, WideBarsAreOneRectangle) {
  BarBackend engine;
  engine.SetUnits("MM");
  engine.PrintBarcode(0, 0, "A", "CODE39", std::nullopt, std::nullopt, 0.35, 11);
  const std::string pattern = barcode::CODE3_9("A", barcode::Check::With);
  ASSERT_EQ(engine.bars.size(), runsOf(pattern).size());
  double widestBar = 0;
  for (const Bar& bar : engine.bars) widestBar = std::max(widestBar, bar.right - bar.left);
  // A wide element is three modules, one rectangle.
  EXPECT_NEAR(widestBar, 3 * barcode::moduleOnDotGrid(0.35), 1e-9);
}

// Modules are whole dots of 1/600 inch, the nearest to the width asked, at least one.
TEST(DrawnBarcode, ModulesAreWholeDotsOfTheCommonPrinterGrid) {
  const struct {
    double asked;
    int dots;
  } cases[] = {{0.25, 6}, {0.35, 8}, {0.4, 9}, {0.45, 11}, {0.5, 12}, {0.55, 13}, {0.001, 1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(barcode::moduleOnDotGrid(c.asked), c.dots * 25.4 / 600) << c.asked;
  // Widths past any integer (found by fuzzing: 1.16e27 dots) stay numbers; NaN is one dot.
  EXPECT_NEAR(barcode::moduleOnDotGrid(4.9e25) / 4.9e25, 1, 1e-9);
  EXPECT_DOUBLE_EQ(barcode::moduleOnDotGrid(std::nan("")), 25.4 / 600);
  EXPECT_DOUBLE_EQ(barcode::moduleOnDotGrid(-HUGE_VAL), 25.4 / 600);
}

TEST(DrawnBarcode, RowsAndColumnsIgnoreMarginsAndTextSize) {
  BarBackend engine;
  engine.nFontSize = 7;  // a column of a barcode is always that of 10 points
  engine.SetLMargin(4);
  engine.SetTMargin(3);
  engine.PrintBarcode(5, 10, "1", "CODE39");
  ASSERT_FALSE(engine.bars.empty());
  // 5 * 4.25531914893617 + 7.272727272727273 and 10 * 2.1052631578947367 + 2 * 3.243243...
  EXPECT_NEAR(engine.bars[0].top, 28.549323017408, 1e-9);
  EXPECT_NEAR(engine.bars[0].left, 27.539118065433853, 1e-9);
  EXPECT_DOUBLE_EQ(engine.nmHor, 10 / 4.75);

  BarBackend proportional;
  proportional.SetProp(true);
  proportional.nFontSize = 12;
  proportional.PrintBarcode(5, 10, "1", "CODE39");
  EXPECT_NEAR(proportional.bars[0].top, 5 * 12 / 2.35 + 7.272727272727273, 1e-9);
  EXPECT_NEAR(proportional.bars[0].left, 27.539118065433853, 1e-9);
}

TEST(DrawnBarcode, DefaultsAndColour) {
  BarBackend engine;
  engine.SetUnits("MM");
  engine.PrintBarcode(0, 0, "12");  // Code 128 in set C, 0.5 mm modules (12 dots), 10 mm bars: the
  // start character opens with a bar of two modules
  EXPECT_EQ(engine.bars.size(), runsOf(barcode::CODE128("12", "C")).size());
  EXPECT_EQ(engine.calls.front(), "PrintBarcodeX 0,0,10,1.016 {1,1,1}");

  BarBackend red;
  red.SetUnits("MM");
  red.PrintBarcode(0, 0, "1", "CODE39", Colour{255, 0, 0}, true, 0.25, 5);
  EXPECT_EQ(red.calls.front(), "PrintBarcodeX 0,0,5,0.254 {255,0,0}");
}

TEST(DrawnBarcode, TypeNamesByBeginningCaseSensitive) {
  const auto drawn = [](const std::string& type, const std::string& text = "123") {
    BarBackend engine;
    engine.SetUnits("MM");
    engine.PrintBarcode(0, 0, text, type);
    return engine.calls;
  };
  EXPECT_EQ(drawn("EAN13 and more"), drawn("EAN13"));
  EXPECT_FALSE(drawn("EAN13").empty());
  EXPECT_TRUE(drawn("ean13").empty());
  EXPECT_TRUE(drawn("CODE128").empty());
  EXPECT_TRUE(drawn("").empty());
  // The text is upper-cased before it is encoded.
  EXPECT_EQ(drawn("CODE128B", "abc"), drawn("CODE128B", "ABC"));
  // An empty text still draws a symbol, except in Codabar, whose start and stop letters
  // are the caller's.
  for (const auto& type : barcode::kDrawnTypes)
    EXPECT_EQ(drawn(std::string(type.name), "").empty(), type.name == "CODABAR") << type.name;
}

TEST(DrawnBarcode, SidewaysRunsTopToBottom) {
  BarBackend engine;
  engine.SetUnits("MM");
  engine.PrintBarcode(20, 30, "1", "EAN8", std::nullopt, false, 0.5, 10);
  // The first module is the topmost strip, and each bar runs from the left edge rightwards;
  // the guards reach further right.
  EXPECT_EQ(engine.calls.front(), "PrintBarcodeX 20,30,20.508,39 {1,1,1}");
  double bottom = 0;
  for (const Bar& bar : engine.bars) {
    EXPECT_DOUBLE_EQ(bar.left, 30);
    EXPECT_TRUE(bar.right == 39 || bar.right == 40);
    bottom = std::max(bottom, bar.bottom);
  }
  EXPECT_DOUBLE_EQ(bottom, 20 + 67 * 0.508);
}

TEST(DrawnBarcode, UnknownCode128SetIsReported) {
  testing::RecordingUi ui;
  BarBackend engine;
  engine.Code128(0, 0, "123", "D", {0, 0, 0}, true, std::nullopt, 10);
  EXPECT_TRUE(engine.calls.empty());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].text, VANTO_MESSAGES(12, 43));
  // Lower case is a valid set.
  engine.Code128(0, 0, "123", "c", {0, 0, 0}, true, std::nullopt, 10);
  EXPECT_FALSE(engine.calls.empty());
  EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST(DrawnBarcode, BackEndWithoutBarsStillSetsTheScale) {
  TPRINTBASE engine;
  engine.nmHor = 99;
  engine.PrintBarcode(1, 1, "123", "EAN13");
  EXPECT_DOUBLE_EQ(engine.nmHor, 10 / 4.75);
}

// ---- The page as a reader sees it: the engine's rectangles rasterised at 12 pixels a mm.

struct Drawn {
  const char* type;
  const char* text;
  const char* symbology;  // zbar's name
  const char* expected;
};

class DrawnPageReads : public ::testing::TestWithParam<std::tuple<Drawn, bool>> {};

TEST_P(DrawnPageReads, AsTheTextWithItsCheck) {
  const auto& [drawn, horizontal] = GetParam();
  BarBackend engine;
  engine.SetUnits("MM");
  engine.PrintBarcode(10, 10, drawn.text, drawn.type, std::nullopt, horizontal, 0.35, 12);
  ASSERT_FALSE(engine.bars.empty());

  double bottom = 0;
  double right = 0;
  for (const Bar& bar : engine.bars) {
    bottom = std::max(bottom, bar.bottom);
    right = std::max(right, bar.right);
  }
  testing::Raster page(right + 10, bottom + 10, 12);
  for (const Bar& bar : engine.bars) page.fill(bar.top, bar.left, bar.bottom, bar.right);
  testing::TempDir dir;
  const auto image = dir.file("page.pgm");
  page.writePgm(image);
  // Kept for a person to look at.
  page.writePgm(
      std::filesystem::path(FOLIOPRN_TEST_ARTIFACTS) /
      ("barcode-" + std::string(drawn.type) + (horizontal ? "-across" : "-down") + ".pgm"));
  const std::string extra = std::string(drawn.symbology) == "upca"  ? "-Sean13.enable"
                            : std::string(drawn.symbology) == "i25" ? "-Si25.min-length=0"
                                                                    : "";
  EXPECT_EQ(testing::zbarRead(image, drawn.symbology, extra),
            std::vector<std::string>{drawn.expected});
}

INSTANTIATE_TEST_SUITE_P(
    Types, DrawnPageReads,
    ::testing::Combine(::testing::Values(Drawn{"EAN13", "590123412345", "ean13", "5901234123457"},
                                         Drawn{"EAN8", "5512345", "ean8", "55123457"},
                                         Drawn{"UPCA", "03600029145", "upca", "036000291452"},
                                         Drawn{"CODE39", "ab-12", "code39", "AB-12H"},
                                         Drawn{"CODE128A", "hello", "code128", "HELLO"},
                                         Drawn{"CODE128B", "Mixed text 1", "code128",
                                               "MIXED TEXT 1"},
                                         Drawn{"CODE128C", "12345", "code128", "12345"},
                                         Drawn{"INTER25", "1234", "i25", "012348"},
                                         Drawn{"CODABAR", "a123b", "codabar", "A123B"}),
                       ::testing::Bool()),
    [](const auto& row) {
      return std::string(std::get<0>(row.param).type) +
             (std::get<1>(row.param) ? "_LeftToRight" : "_TopToBottom");
    });

}  // namespace
}  // namespace folio::engine
