// A report through standard input, as a DOS emulator's printer pipe or the CUPS backend gives
// it: printed as a report file would be, and nothing of it left behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "pdf/pdf_peers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;

class StdinReport : public ::testing::Test {
 protected:
  testing::ProgramResult folioprn(std::vector<std::string> args, std::string input) {
    testing::ProgramRun run{FOLIOPRN_BINARY, std::move(args),
                            {{"FOLIOPRN_HEADLESS", "1"}, {"TMPDIR", tmp.path().string()}},
                            dir.path().string()};
    run.input = std::move(input);
    return testing::runProgram(run);
  }
  testing::TempDir dir;
  testing::TempDir tmp;
};

TEST_F(StdinReport, IsPrintedWholeAndItsTemporaryFileRemoved) {
  // Larger than any pipe buffer, so the whole of it must be read before the job starts.
  std::string report = "\x0E" "LISTADO DE STOCK\r\n";
  for (int line = 1; line <= 6000; ++line)
    report += "ART\xD6" "CULO " + std::to_string(line) + (line % 60 ? "\r\n" : "\r\n\x0C");
  auto result = folioprn({"-", "80", "/LOOK8/DEL", (dir.path() / "stock").string()}, report);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const fs::path pdf = dir.file("stock.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = testing::pdfText(pdf);
  EXPECT_NE(text.find("LISTADO DE STOCK"), std::string::npos);
  EXPECT_NE(text.find("ART\u00cdCULO 6000"), std::string::npos);
  // Qt keeps a runtime folder there without a desktop session; the report leaves nothing.
  for (const auto& entry : fs::directory_iterator(tmp.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("folioprn")) << entry.path();
}

TEST_F(StdinReport, WithoutWidthOrTemporaryFolderSaysSoAndPrintsNothing) {
  auto refused = folioprn({"-"}, "x\r\n");
  EXPECT_EQ(refused.status, 1);

  auto result = testing::runProgram({FOLIOPRN_BINARY,
                                     {"-", "80", "/LOOK8", (dir.path() / "x").string()},
                                     {{"FOLIOPRN_HEADLESS", "1"}, {"TMPDIR", "/nonexistent"}}});
  EXPECT_EQ(result.status, 4);
  EXPECT_NE(result.err.find("no se pudo crear el archivo temporal del informe en /nonexistent"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(dir.file("x.pdf")));
}

}  // namespace
}  // namespace folio::app
