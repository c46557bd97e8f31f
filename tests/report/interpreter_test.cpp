// The control-code stream, fed from real files into a recording back-end.
#include "report/interpreter.h"

#include <gtest/gtest.h>

#include "barcode/font_encoders.h"
#include "barcode/symbology.h"
#include "support/recording_backend.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace folio::report {
namespace {

using namespace std::string_view_literals;

// Records what the stream asks of a back-end in a compact form: "row,col [text] size[ bold]".
class LineRecorder : public engine::TPRINTBASE {
 public:
  std::vector<std::string> calls;
  bool barcodeFonts = true;  // whether the barcode fonts show here
  bool showsBarcodeFont(std::string_view) override { return barcodeFonts; }

 protected:
  void PrintDataX(double nRow, double nCol, const engine::Value&, const std::string&,
                  double nSize, bool lBold, const engine::Colour&, const std::string&, double,
                  const std::string& cText, bool, double) override {
    calls.push_back(testing::num(nRow) + "," + testing::num(nCol) + " [" + cText + "] " +
                    testing::num(nSize) + (lBold ? " bold" : ""));
  }
  void BeginPageX() override { calls.push_back("BeginPageX"); }
  void EndPageX() override { calls.push_back("EndPageX"); }
  void PrintBarcodeX(double nTop, double nLeft, double, double, const engine::Colour&) override {
    calls.push_back("PrintBarcodeX " + testing::num(nTop) + "," + testing::num(nLeft) + ",");
  }
};

class Stream : public ::testing::Test {
 protected:
  std::vector<std::string> run(std::string_view bytes, StreamSettings settings = {},
                               size_t bufferSize = 1 << 16) {
    auto path = dir.write("report.txt", bytes);
    ReportFile file(path.string(), bufferSize);
    if (settings.fontFace.empty()) settings.fontFace = "Courier New";
    LineRecorder engine;
    engine.barcodeFonts = barcodeFonts;
    settings.afterPageBreak = [&] { engine.calls.push_back("logo"); };
    EXPECT_EQ(runStream(file, engine, settings), StreamEnd::Finished);
    return engine.calls;
  }
  testing::RecordingUi ui;
  testing::TempDir dir;
  bool barcodeFonts = true;
};

using Calls = std::vector<std::string>;

TEST_F(Stream, LinesRowsAndPages) {
  EXPECT_EQ(run("A\r\nB\r\n"), (Calls{"1,0 [A] 12", "2,0 [B] 12", "3,0 [] 12"}));
  // CR without LF prints again on the same row; LF alone joins the text.
  EXPECT_EQ(run("A\rB\nC\r"), (Calls{"1,0 [A] 12", "2,0 [BC] 12", "2,0 [] 12"}));
  EXPECT_EQ(run("\r\r"), (Calls{"1,0 [] 12", "1,0 [] 12", "1,0 [] 12"}));
  EXPECT_EQ(run("A\r\n\fB"),
            (Calls{"1,0 [A] 12", "2,0 [] 12", "EndPageX", "BeginPageX", "logo", "1,0 [B] 12"}));
  EXPECT_EQ(run(""), (Calls{"1,0 [] 12"}));
  EXPECT_EQ(run("AB\0CD\r"sv), (Calls{"1,0 [AB] 12"}));
}

TEST_F(Stream, SizeAndBoldApplyToTheWholeLineAndStay) {
  EXPECT_EQ(run("AB\x0F" "CD\r\nEF\x12\r\n"),
            (Calls{"1,0 [ABCD] 7", "2,0 [EF] 12", "3,0 [] 12"}));
  EXPECT_EQ(run("\x13" "A\r\n\fB\x13\r"),
            (Calls{"1,0 [A] 12 bold", "2,0 [] 12 bold", "EndPageX", "BeginPageX", "logo",
                   "1,0 [B] 12", "1,0 [] 12"}));
  for (auto [code, size] : {std::pair{'\x0E', "14"}, {'\x10', "8"}, {'\x11', "10"}, {'\x14', "6"}})
    EXPECT_EQ(run(std::string{code, 'x'}), (Calls{std::string("1,0 [x] ") + size}));
}

TEST_F(Stream, OtherControlBytesAreText) {
  std::string bytes = "\x01\x09\x0B\x1D\x1F";
  EXPECT_EQ(run(bytes, {.convert = false}), (Calls{"1,0 [" + bytes + "] 12"}));
}

TEST_F(Stream, BarcodeFieldsInFonts) {
  // ABC is discarded; the barcode takes the row; CR prints empty on the next row.
  auto calls = run("ABC\x15" "590123412345\x15\r\n");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "1,0 [" + barcode::STRTOEAN13("590123412345", false) + "] 36");
  EXPECT_EQ(calls[1], "2,0 [] 12");
  EXPECT_EQ(calls[2], "3,0 [] 12");  // the LF moved one row further
  // The closing delimiter chooses the symbology.
  calls = run("\x15" "12345\x18");
  EXPECT_EQ(calls[0], "1,0 [*12345*] 22");
  // A field never closed is dropped; the text before it prints at the end.
  EXPECT_EQ(run("AB\x19" "123"), (Calls{"1,0 [AB] 12"}));
}

// Where the barcode font cannot show, the font form is drawn as bars in its own symbology
// (set C for 0x1C), standing on the row's baseline at the column of its font size.
TEST_F(Stream, BarcodeFieldsInFontsThatCannotShowAreDrawn) {
  barcodeFonts = false;
  auto calls = run("\x1C" "123\x1C\r\n");
  const std::string pattern = barcode::CODE128("0123", "C");
  std::size_t bars = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    bars += pattern[i] == '1' && (i == 0 || pattern[i - 1] == '0');
  ASSERT_EQ(calls.size(), bars + 2);
  // From the top of its row, 1 x 4.2553 + 7.2727 mm, 28 points (9.878 mm) down; column 0.
  const double top = 4.25531914893617 + 7.272727272727273;
  EXPECT_EQ(calls[0], "PrintBarcodeX " + testing::num(top) + ",6.486486,");
  EXPECT_EQ(calls[bars], "2,0 [] 12");  // the field took its row
  // An EAN-13 field the font form cannot encode draws nothing, as the font prints nothing.
  EXPECT_EQ(run("\x15" "123\x15"), (Calls{"2,0 [] 12"}));
}

TEST_F(Stream, BarcodeFieldsDrawnWithMargins) {
  StreamSettings settings;
  settings.drawBarcodes = true;
  settings.margin = 5;
  settings.barcodeMargin = 3;
  auto calls = run("X\r\n\x18" "1\x18", settings);
  EXPECT_EQ(calls.front(), "1,5 [X] 12");
  // Code 39 drawn at row 2, column 8: top 2 x 4.2553 + 7.2727 mm, left 8 x 2.1053 + 6.4865 mm.
  ASSERT_GT(calls.size(), 2u);
  EXPECT_TRUE(calls[1].starts_with("PrintBarcodeX 15.783366,23.328592,")) << calls[1];
  EXPECT_EQ(calls.back(), "3,5 [] 12");
}

TEST_F(Stream, ConvertsLineTextFromTheDosCodePageButNotBarcodes) {
  EXPECT_EQ(run("\x82\xA4\r"), (Calls{"1,0 [\xE9\xF1] 12", "1,0 [] 12"}));
  EXPECT_EQ(run("\x82\r", {.convert = false}), (Calls{"1,0 [\x82] 12", "1,0 [] 12"}));
}

TEST_F(Stream, IrregularLargeInputReadsLikeSmall) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\r\n";
  auto calls = run(big);
  ASSERT_EQ(calls.size(), 20001u);
  EXPECT_EQ(calls[19999], "20000,0 [line 19999] 12");
}

TEST_F(Stream, ReadsTheSameInAnyChunkSize) {
  std::string report = "AB\x0F" "C\r\n\x13" "D\x15" "590123412345\x15\r\n\fE\x18" "12\x18\r\n\x13";
  for (int i = 0; i < 50; ++i) report += "line " + std::to_string(i) + "\r\n";
  auto whole = run(report);
  for (size_t size : {1, 2, 3, 7, 64, 1000}) EXPECT_EQ(run(report, {}, size), whole) << size;
}

TEST_F(Stream, UnopenableFileIsAnEmptyReport) {
  ReportFile file((dir.path() / "missing").string());
  EXPECT_FALSE(file.opened());
  LineRecorder engine;
  EXPECT_EQ(runStream(file, engine, {.fontFace = "Courier New"}), StreamEnd::Finished);
  EXPECT_EQ(engine.calls, (Calls{"1,0 [] 12"}));
}

}  // namespace
}  // namespace folio::report

namespace folio::report {
namespace {

TEST(ReportFile, AReadFailureEndsTheStreamAndIsKnown) {
  testing::TempDir dir;
  ReportFile folder(dir.path().string());  // opens, but every read fails
  EXPECT_TRUE(folder.opened());
  EXPECT_TRUE(folder.nextChunk().empty());
  EXPECT_TRUE(folder.readFailed());
  EXPECT_NE(folder.readError(), 0);
}

}  // namespace
}  // namespace folio::report
