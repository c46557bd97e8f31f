// /NOANSI into a PDF: the report's box drawing comes out as joined lines, its accents as
// readable letters, judged by pdftotext and by the pixels pdftoppm paints.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "pdf/pdf_peers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;

// ╔═════╦════╗ / ║Señor║José║ / ╠═════╬════╣ / ║ ░▒▓ ║ ── ║ / ╚═════╩════╝ / ┌──┐ / └──┘, with
// ñ and é in the code page's own bytes.
std::string boxReport(std::string_view n, std::string_view e) {
  std::string report;
  for (std::string line : {std::string("\xC9\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xBB"),
                           "\xBASe" + std::string(n) + "or\xBAJos" + std::string(e) + "\xBA",
                           std::string("\xCC\xCD\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xB9"),
                           std::string("\xBA \xB0\xB1\xB2 \xBA\xC4\xC4\xC4\xC4\xBA"),
                           std::string("\xC8\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xBC"),
                           std::string("\xDA\xC4\xC4\xBF"), std::string("\xC0\xC4\xC4\xD9")})
    report += line + "\r\n";
  return report;
}

struct Grey {
  int width = 0, height = 0;
  std::string pixels;
  // Dark at millimetres from the page's top-left corner, at `dpi`.
  bool darkAt(double topMm, double leftMm, int dpi) const {
    const int x = static_cast<int>(leftMm / 25.4 * dpi), y = static_cast<int>(topMm / 25.4 * dpi);
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]) < 128;
  }
};

Grey render(const fs::path& pdf, const fs::path& stem, int dpi) {
  auto run = testing::runPeer(
      {"pdftoppm", "-r", std::to_string(dpi), "-gray", "-singlefile", pdf.string(), stem.string()});
  EXPECT_EQ(run.status, 0) << run.out;
  std::istringstream in(testing::readBytes(stem.string() + ".pgm"));
  Grey grey;
  std::string magic;
  int maxValue;
  in >> magic >> grey.width >> grey.height >> maxValue;
  in.get();
  grey.pixels.assign(std::istreambuf_iterator<char>(in), {});
  return grey;
}

class NoAnsiBoxes : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

TEST_P(NoAnsiBoxes, BecomeJoinedLinesWithReadableText) {
  const auto& [codePage, report] = GetParam();
  testing::TempDir dir;
  dir.write("BOXES.TXT", report);
  auto result = testing::runProgram(
      {FOLIOPRN_BINARY,
       {"BOXES.TXT", "80", "/LOOK8/NOANSI/PAPERSIZE{DMPAPER_A4}", dir.file("boxes").string()},
       {{"FOLIOPRN_HEADLESS", "1"}, {"FOLIOPRN_OEMCP", codePage}},
       dir.path().string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const fs::path pdf = dir.file("boxes.pdf");
  testing::expectQpdfClean(pdf);

  const std::string text = testing::pdfText(pdf);
  EXPECT_NE(text.find("Señor"), std::string::npos) << text;
  EXPECT_NE(text.find("José"), std::string::npos) << text;
  for (const char* stand_in : {"+", "-", "¦", "|", "_", "═", "║", "╔"})
    EXPECT_EQ(text.find(stand_in), std::string::npos) << stand_in << " in\n" << text;

  // Column 0 of a 12-point line starts 6.486 mm from the left; its cell is 2.54 mm wide, the
  // two strokes of ║ 0.508 mm either side of its middle. Rows are 4.255 mm apart.
  constexpr int kDpi = 300;
  const Grey page = render(pdf, dir.file("page"), kDpi);
  const double leftStroke = 6.486 + 1.27 - 0.508, middle = 6.486 + 1.27;
  const auto rowMiddle = [](int row) { return row * 4.25531914893617 + 7.2727 - 1.058; };
  for (double y = rowMiddle(1) + 0.5; y < rowMiddle(5) - 0.5; y += 0.1)
    ASSERT_TRUE(page.darkAt(y, leftStroke, kDpi)) << "the left wall breaks at " << y << " mm";
  EXPECT_FALSE(page.darkAt(rowMiddle(2), middle, kDpi)) << "║ is two strokes";
  // The top edge runs unbroken from the corner to the far corner, eleven cells on.
  for (double x = middle; x < middle + 11 * 2.54; x += 0.1)
    ASSERT_TRUE(page.darkAt(rowMiddle(1) - 0.508, x, kDpi)) << "the top breaks at " << x << " mm";
}

INSTANTIATE_TEST_SUITE_P(CodePages, NoAnsiBoxes,
                         ::testing::Values(std::pair{"850", boxReport("\xA4", "\x82")},
                                           std::pair{"437", boxReport("\xA4", "\x82")}),
                         [](const auto& row) { return std::string("Cp") + row.param.first; });

}  // namespace
}  // namespace folio::app
