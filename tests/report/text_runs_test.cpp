// The interpreter passes over long runs of text several bytes at a time. Text bytes below the
// codes (tab, 0x01, 0x0B, 0x1D to 0x1F) and codes at every position of such a stretch, and at
// every chunk boundary, must come out exactly as one byte at a time would give them.
#include <gtest/gtest.h>

#include "report/interpreter.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace folio::report {
namespace {

class TextRecorder : public engine::TPRINTBASE {
 public:
  std::string printed;  // every text with its row and size, one per line

 protected:
  void PrintDataX(double nRow, double, const engine::Value&, const std::string&, double nSize, bool,
                  const engine::Colour&, const std::string&, double, const std::string& cText, bool,
                  double) override {
    printed += std::to_string(static_cast<int>(nRow)) + " " +
               std::to_string(static_cast<int>(nSize)) + " [" + cText + "]\n";
  }
  void EndPageX() override { printed += "page\n"; }
};

std::string runReport(testing::TempDir& dir, const std::string& bytes, size_t bufferSize) {
  ReportFile file(dir.write("report.txt", bytes).string(), bufferSize);
  TextRecorder engine;
  StreamSettings settings;
  settings.fontFace = "Courier New";
  settings.convert = false;
  EXPECT_EQ(runStream(file, engine, settings), StreamEnd::Finished);
  return engine.printed;
}

TEST(TextRuns, LowTextBytesAndCodesAtEveryPositionOfALongLine) {
  testing::RecordingUi ui;
  testing::TempDir dir;
  const std::string lowText = "\x01\x09\x0B\x1D\x1F";
  std::string report, expected;
  int row = 1;
  for (size_t length = 1; length <= 27; ++length) {
    for (size_t at = 0; at < length; ++at) {
      std::string line(length, 'a');
      line[at] = lowText[(length + at) % lowText.size()];
      // Every other line carries a size code where the text byte was: it changes the size of
      // the whole line and is not printed.
      std::string written = line;
      int size = 12;
      if (at % 2) {
        written.insert(at, 1, at % 4 == 1 ? '\x0F' : '\x12');
        size = at % 4 == 1 ? 7 : 12;
      }
      report += written + "\r\n";
      expected += std::to_string(row++) + " " + std::to_string(size) + " [" + line + "]\n";
      if (size == 7) report += '\x12';
    }
  }
  report += "\f\xA0\xFF tail";
  expected += std::to_string(row) + " 12 []\npage\n1 12 [\xA0\xFF tail]\n";

  for (size_t bufferSize : {1 << 16, 1, 5, 8, 9, 13, 64})
    EXPECT_EQ(runReport(dir, report, bufferSize), expected) << "buffer of " << bufferSize;
}

}  // namespace
}  // namespace folio::report
