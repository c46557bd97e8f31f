// The engine base: defaults, value formatting and padding, geometry, the calling protocol and its
// refusals, as a back-end sees them through its hooks.
#include "engine/tprintbase.h"

#include <gtest/gtest.h>

#include "engine/messages.h"
#include "support/recording_backend.h"
#include "support/recording_ui.h"

namespace folio::engine {
namespace {

using testing::RecordingBackend;
using testing::RecordingUi;

TEST(EngineFields, StartWithTheirDocumentedDefaults) {
  RecordingBackend engine;
  EXPECT_EQ(engine.cPrintLibrary, "HBPRINTER");
  EXPECT_EQ(engine.cUnits, "ROWCOL");
  EXPECT_EQ(engine.cFontName, "Courier New");
  EXPECT_EQ(engine.nFontSize, 12);
  EXPECT_EQ(engine.nwPen, 0.1);
  EXPECT_EQ(engine.cVersion, "(vanto-tprint)V 4.9");
  EXPECT_EQ(engine.Cargo, "list");
  EXPECT_EQ(engine.cPort, "prn");
  EXPECT_TRUE(engine.lWinHide);
  EXPECT_FALSE(engine.lPrError || engine.Exit || engine.ImPreview || engine.lProp);
  // One print-file name per run, shared by every engine object.
  RecordingBackend other;
  EXPECT_EQ(engine.TempFile, other.TempFile);
  EXPECT_TRUE(engine.TempFile.ends_with(".prn"));
  EXPECT_NE(engine.TempFile.find("/T"), std::string::npos);
}

// A callable whose result is plain text; the Callable row wraps it in a second callable, so the
// engine must keep evaluating until the value is no longer a callable.
Value yieldsX() { return Value("x"); }

// One row of the formatting table. An empty align or width reaches PrintData as absent, where the
// defaults are L and 15.
struct PrintDataCase {
  const char* name;
  Value value;
  std::optional<std::string> align;
  std::optional<double> width;
  const char* units;
  std::string expectedText;
};

class PrintDataFormatting : public ::testing::TestWithParam<PrintDataCase> {};

// The text is cut from the first [ to the last ] of the recorded call, so leading blanks count in
// the comparison and the other arguments do not.
TEST_P(PrintDataFormatting, FormatsAndPadsLikeTheEngine) {
  const auto& c = GetParam();
  RecordingUi ui;
  RecordingBackend engine;
  engine.SetUnits(c.units);
  engine.PrintData(1, 1, c.value, {}, {}, {}, {}, c.align, c.width);
  ASSERT_EQ(engine.calls.size(), 1u);
  const std::string& call = engine.calls[0];
  auto open = call.find('[');
  auto close = call.rfind(']');
  EXPECT_EQ(call.substr(open + 1, close - open - 1), c.expectedText) << call;
}

// Padding applies only in ROWCOL and only for a capital R or C. R fills up to the width: 10 - 5
// gives five blanks. C puts half the free room in front and drops the fraction: (10 - 5) / 2 gives
// two blanks, and 9.9 with four letters also gives two, not three. Text longer than its width is
// kept whole, and an absent value is empty text, so R pads it to the default 15.
INSTANTIATE_TEST_SUITE_P(
    Values, PrintDataFormatting,
    ::testing::Values(
        PrintDataCase{"LogicalTrue", Value(true), {}, {}, "ROWCOL", "T"},
        PrintDataCase{"LogicalFalse", Value(false), {}, {}, "ROWCOL", "F"},
        PrintDataCase{"Integer", Value(42), {}, {}, "ROWCOL", "42"},
        PrintDataCase{"Decimal", Value(1.5), {}, {}, "ROWCOL", "1.5"},
        PrintDataCase{"Date", Value(Date{2026, 12, 20}), {}, {}, "ROWCOL", "12/20/2026"},
        PrintDataCase{"Object", Value(ObjectValue{}), {}, {}, "ROWCOL", "< Object >"},
        PrintDataCase{"Array", Value(ArrayValue{}), {}, {}, "ROWCOL", "< Array >"},
        PrintDataCase{"Callable", Value(Callable([] { return Value(Callable(yieldsX)); })), {}, {},
                      "ROWCOL", "x"},
        PrintDataCase{"AbsentRight", Value(), "R", {}, "ROWCOL", std::string(15, ' ')},
        PrintDataCase{"RightInRowCol", Value("ABCDE"), "R", 10, "ROWCOL", "     ABCDE"},
        PrintDataCase{"RightInMm", Value("ABCDE"), "R", 10, "MM", "ABCDE"},
        PrintDataCase{"Centre", Value("ABCDE"), "C", 10, "ROWCOL", "  ABCDE"},
        PrintDataCase{"CentreDropsFraction", Value("ABCD"), "C", 9.9, "ROWCOL", "  ABCD"},
        PrintDataCase{"WidthBelowText", Value("ABCDE"), "R", 3, "ROWCOL", "ABCDE"},
        PrintDataCase{"LowerCaseAlignsLeft", Value("ABCDE"), "r", 10, "ROWCOL", "ABCDE"},
        PrintDataCase{"LeftNoPad", Value("ABCDE"), "L", 10, "ROWCOL", "ABCDE"}),
    [](const auto& row) { return std::string(row.param.name); });

// Hooks receive positions with the margins already added, row first: 5 + 3 and 10 + 2 give 8,12.
// Font and size come from the engine's fields unless the call names its own, and naming them
// changes that call alone.
TEST(PrintData, TakesDefaultsAndAddsMargins) {
  RecordingUi ui;
  RecordingBackend engine;
  engine.nLMargin = 2;
  engine.nTMargin = 3;
  engine.PrintData(5, 10, "x");
  EXPECT_EQ(engine.calls.back(), "PrintDataX 8,12 [x] Courier New 12 {0,0,0} L 15 0");
  engine.PrintData(1, 1, "y", "Arial", 7, true);
  EXPECT_EQ(engine.calls.back(), "PrintDataX 4,3 [y] Arial 7 bold {0,0,0} L 15 0");
}

// The factors are read after a print call each time, since they follow the font size that call
// uses. A column is size / 4.75 mm wide, so 10 points give about 2.105 mm.
TEST(Geometry, FollowsUnitsFontSizeAndProportionalRows) {
  RecordingUi ui;
  RecordingBackend engine;
  engine.PrintData(1, 1, "x", {}, 10);
  EXPECT_DOUBLE_EQ(engine.nmHor, 10 / 4.75);
  EXPECT_DOUBLE_EQ(engine.nmVer, 4.25531914893617);
  EXPECT_DOUBLE_EQ(engine.nvFij, 7.272727272727273);
  EXPECT_DOUBLE_EQ(engine.nhFij, 3.243243243243243);
  // 80 columns at 12 points span 202.11 mm.
  engine.PrintData(1, 1, "x");
  EXPECT_NEAR(80 * engine.nmHor, 202.105, 0.001);

  engine.SetProp(true);
  engine.PrintImage();  // drawing operations use nFontSize
  // With proportional rows the height scales with the font: 4.2553 mm at 10 points becomes 4.2553
  // * 12 / 10 = 5.1064 at 12. Without them the row height stays at the 10-point value.
  EXPECT_NEAR(engine.nmVer, 5.1064, 0.0001);

  // In millimetres the factors are 1 and the fixed offsets 0, so a coordinate is already a
  // distance on the paper.
  engine.SetUnits("MM");
  engine.PrintLine();
  EXPECT_EQ(engine.nmHor, 1);
  EXPECT_EQ(engine.nmVer, 1);
  EXPECT_EQ(engine.nvFij, 0);
  EXPECT_EQ(engine.nhFij, 0);
}

TEST(Settings, CplPreviewSizeAndUnits) {
  RecordingUi ui;
  RecordingBackend engine;
  // Widths outside the known six fall back to 12 points instead of keeping the last size: 100
  // comes right after 160, which had set 6.
  for (auto [cpl, size] : {std::pair{60, 14}, {80, 12}, {96, 10}, {120, 8}, {140, 7}, {160, 6},
                           {100, 12}, {180, 12}}) {
    engine.SetCpl(cpl);
    EXPECT_EQ(engine.nFontSize, size) << cpl;
  }
  // An absent size means 3 and larger ones are cut to 3, while zero and negative sizes reach the
  // hook unchanged.
  engine.SetPreviewSize(6);
  engine.SetPreviewSize();
  engine.SetPreviewSize(0);
  engine.SetPreviewSize(-2);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"SetPreviewSizeX 3", "SetPreviewSizeX 3",
                                                    "SetPreviewSizeX 0", "SetPreviewSizeX -2"}));
  engine.SetUnits("mm");
  EXPECT_EQ(engine.cUnits, "ROWCOL");
  // Units match by their beginning and with case: MMX counts as MM, but mm does not.
  engine.SetUnits("MMX", 4);
  EXPECT_EQ(engine.cUnits, "MM");
  EXPECT_EQ(engine.nUnitsLin, 4);
}

// The three digits are the select, preview and landscape flags as the hook gets them, and a dash
// marks an argument left absent. In the second call the hook gets 0 for preview although ImPreview
// stays true, so the field tells only that some earlier call asked for a preview.
TEST(SelPrinter, StoresVisibilityAndPreviewAndPassesTheRest) {
  RecordingUi ui;
  RecordingBackend engine;
  ASSERT_EQ(engine.Init(), &engine);
  engine.SelPrinter(true, {}, true, 9, std::string("LPT1"), false, 600, 7);
  EXPECT_EQ(engine.calls.back(), "SelPrinterX 111 paper=9 printer=[LPT1] quality=600 bin=7");
  EXPECT_TRUE(engine.ImPreview);  // absent preview means true
  EXPECT_FALSE(engine.lWinHide);
  engine.SelPrinter(false, false);
  EXPECT_EQ(engine.calls.back(), "SelPrinterX 000 paper=- printer=- quality=- bin=-");
  EXPECT_TRUE(engine.ImPreview);  // never reset
}

// The open document is known beyond the engine that began it: a second object is refused until the
// first calls EndDoc. A refused Init returns null and sets Exit, after which SelPrinter returns
// null with lPrError set, so callers must check the result before going on.
TEST(DocumentProtocol, SecondInitWhileADocumentIsOpenIsRefused) {
  RecordingUi ui;
  RecordingBackend first;
  first.Init();
  first.SelPrinter(false, false);
  first.BeginDoc("report");
  EXPECT_EQ(first.Cargo, "report");
  EXPECT_TRUE(ui.modalHide);
  ASSERT_EQ(ui.progressTitles.size(), 1u);
  EXPECT_EQ(ui.progressTitles[0], VANTO_MESSAGES(12, 2));

  RecordingBackend second;
  EXPECT_EQ(second.Init(), nullptr);
  EXPECT_TRUE(second.Exit);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].text, "Vista previa de impresi\xF3" "n pendiente, ci\xE9" "rrela primero");
  EXPECT_EQ(second.SelPrinter(true), nullptr);
  EXPECT_TRUE(second.lPrError);
  second.Release();
  EXPECT_TRUE(second.calls.empty());  // neither SelPrinterX nor ReleaseX was reached

  first.EndDoc();
  EXPECT_FALSE(ui.modalHide);
  EXPECT_FALSE(ui.progressOpen);
  RecordingBackend third;
  EXPECT_EQ(third.Init(), &third);
}

// Absent corners default to 1,1 and 4,4, which the margins of 2 rows and 1 column turn into
// 3,2,6,5. The line takes its pen from nwPen and is drawn before SetColor, so it stays black; the
// rectangle gives no colour and takes the one set, while its own pen of 0.5 wins.
TEST(Drawing, DefaultsAndMarginsReachTheHooks) {
  RecordingUi ui;
  RecordingBackend engine;
  engine.nLMargin = 1;
  engine.nTMargin = 2;
  engine.PrintImage();
  engine.PrintLine();
  engine.SetColor({10, 20, 30});
  engine.PrintRectangle(1, 2, 3, 4, {}, 0.5);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{
                              "PrintImageX 3,2,6,5 ",
                              "PrintLineX 3,2,6,5 {0,0,0} 0.1",
                              "PrintRectangleX 3,3,5,5 {10,20,30} 0.5",
                          }));
}

TEST(MessageTable, HoldsGroupTwelveInWindows1252) {
  EXPECT_EQ(VANTO_MESSAGES(12, 12), "Error");
  EXPECT_EQ(VANTO_MESSAGES(12, 36), "File saved in: ");
  EXPECT_EQ(VANTO_MESSAGES(12, 28), "Sig. b\xFAsqueda");
  EXPECT_EQ(VANTO_MESSAGES(12, 33), "Informaci\xF3n");
  EXPECT_EQ(VANTO_MESSAGES(12, 44), "No se detect\xF3 OpenCalc !!!");
  // Numbers just outside 1 to 44, and another group, give an empty text.
  EXPECT_EQ(VANTO_MESSAGES(12, 0), "");
  EXPECT_EQ(VANTO_MESSAGES(12, 45), "");
  EXPECT_EQ(VANTO_MESSAGES(11, 1), "");
}

}  // namespace
}  // namespace folio::engine
