// The shipped sample, run as the README runs it, judged by the PDF and barcode peers: the
// document a person would send.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/report_barcodes.h"
#include "pdf/pdf_peers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;

TEST(Sample, BecomesAPdfWithItsLogoOnEveryPageAndReadableBarcodes) {
  testing::TempDir dir;
  for (const char* name : {"FACTURAS.TXT", "LOGO.DAT", "LOGO.JPG"})
    fs::copy_file(fs::path(FOLIOPRN_SOURCE_DIR) / "examples" / name, dir.file(name));
  auto result = testing::runProgram(
      {FOLIOPRN_BINARY,
       {"FACTURAS.TXT", "80", "/LOOK8/GRA/MUL/BAR/MAR02", (dir.path() / "FACTURAS").string()},
       {{"FOLIOPRN_HEADLESS", "1"}},
       dir.path().string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const fs::path pdf = dir.file("FACTURAS.pdf");
  ASSERT_TRUE(fs::exists(pdf));

  testing::expectQpdfClean(pdf);
  EXPECT_EQ(testing::pdfPages(pdf), 2);
  auto images = testing::pdfImages(pdf);
  ASSERT_EQ(images.size(), 2u);             // shown on both pages...
  EXPECT_EQ(images[0][10], images[1][10]);  // ...from one embedded object

  std::string text = testing::pdfText(pdf);
  for (const char* line : {"DISTRIBUIDORA EL ÁGUILA S.A.", "LISTADO DE FACTURAS PENDIENTES",
                           "Ferretería Güemes", "Electrónica Núñez", "Fin del listado."})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

  ASSERT_EQ(testing::runPeer({"pdftoppm", "-r", "300", "-f", "2", "-l", "2", "-png", pdf.string(),
                              (dir.path() / "page").string()})
                .status,
            0);
  auto decoded = testing::runPeer({"zbarimg", "-q", "--raw", (dir.path() / "page-2.png").string()},
                                  testing::Stderr::Dropped);
  EXPECT_NE(decoded.out.find("5901234123457"), std::string::npos) << decoded.out;
  EXPECT_NE(decoded.out.find("REMITO-2026-0042"), std::string::npos) << decoded.out;
}

// Without /BAR a PDF, which has no barcode fonts, draws the fields' font form: each symbol
// below its label, as on paper, and readable.
TEST(Sample, InItsFontFormKeepsEachBarcodeBelowItsLabel) {
  testing::TempDir dir;
  const std::string sample =
      testing::readFile(fs::path(FOLIOPRN_SOURCE_DIR) / "examples" / "FACTURAS.TXT");
  dir.write("FACTURAS.TXT", sample);
  dir.write("BARE.TXT", testing::withoutFields(sample));
  for (const char* report : {"FACTURAS", "BARE"}) {
    auto result = testing::runProgram(
        {FOLIOPRN_BINARY,
         {std::string(report) + ".TXT", "80", "/LOOK8", dir.file(report).string()},
         {{"FOLIOPRN_HEADLESS", "1"}},
         dir.path().string()});
    ASSERT_EQ(result.status, 0) << result.err;
  }
  EXPECT_EQ(placementFaults(dir.file("FACTURAS.pdf"), dir.file("BARE.pdf"), sample, 300,
                            dir.file("rows")),
            std::vector<std::string>{});
  EXPECT_EQ(zbarReadings({dir.file("rows-with-2.pgm").string()}).size(), 2u);
}

}  // namespace
}  // namespace folio::app
