// A DOS report through the program into the workbook and the HTML page, read back by peers at
// the rows the sheet gives each report row, the page offset included.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/file_backend_job.h"
#include "support/run_program.h"

namespace folio::app {
namespace {

// CP850: a4 is ñ, a0 is á; 13 toggles bold, 0f condenses to 7 points, 12 is 12 points again.
constexpr std::string_view kReport =
    "Informe de a\xA4o\r\n"
    "\x13Total general\r\n\x13"
    "\x0F condensado\r\n\x12"
    "\x0Cp\xA0gina dos\r\n";

TEST(SheetOutputs, AReportBecomesCellsAtTheirRowsInTheWorkbookAndThePage) {
  testing::TempDir dir;
  for (const std::string extension : {"xlsx", "html"}) {
    SCOPED_TRACE(extension);
    const std::string option = extension == "xlsx" ? "/LOOK4/DEL" : "/LOOK7/DEL";
    dir.write("COPY.TXT", kReport);
    auto result = testing::runProgram(
        {FOLIOPRN_BINARY,
         {"copy.txt", "80", option, "informe"},
         {{"FOLIOPRN_HEADLESS", "1"}, {"XDG_DOCUMENTS_DIR", dir.file("docs").string()}},
         dir.path().string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("COPY.TXT")));

    const std::string file = dir.file("docs/informe." + extension).string();
    auto read = testing::readWithPeer(extension, {file});
    const auto& document = read[file];
    EXPECT_EQ(document.error, "");
    EXPECT_EQ(document.sheet, "informe");
    // The form feed prints the empty line at row 4 (sheet row 5) before the page ends.
    const testing::CellMap cells = {{{2, 1}, "Informe de a\xC3\xB1o"},
                                    {{3, 1}, "Total general"},
                                    {{4, 1}, " condensado"},
                                    {{8, 1}, "p\xC3\xA1gina dos"}};
    EXPECT_EQ(document.cells, cells);
    EXPECT_TRUE(document.styles.at({3, 1}).bold);
    EXPECT_EQ(document.styles.at({4, 1}).size, "7");
    EXPECT_EQ(document.styles.at({2, 1}), testing::PeerStyle{});
  }
}

// Each form feed ends a page on a row of its own: a megabyte of them is taller than a sheet
// (1048576 rows; a page holds twice as many), and the job says so instead of leaving a sheet
// cut short.
TEST(SheetOutputs, AMegabyteOfFormFeedsIsRefusedAsTallerThanASheet) {
  testing::TempDir dir;
  dir.write("FF.TXT", std::string(1 << 20, '\x0C') + "X\r\n");
  for (const auto& [option, rows] : {std::pair{"/LOOK4", "1048576"}, {"/LOOK7", "2097152"}}) {
    SCOPED_TRACE(option);
    auto result = testing::runProgram(
        {FOLIOPRN_BINARY,
         {"ff.txt", "80", option, "ff"},
         {{"FOLIOPRN_HEADLESS", "1"}, {"XDG_DOCUMENTS_DIR", dir.file("docs").string()}},
         dir.path().string()});
    EXPECT_EQ(result.status, 4) << result.err;
    EXPECT_NE(result.err.find(rows), std::string::npos) << result.err;
    for (const char* file : {"docs/ff.xlsx", "docs/ff.html"})
      EXPECT_FALSE(std::filesystem::exists(dir.file(file))) << file;
  }
}

}  // namespace
}  // namespace folio::app
