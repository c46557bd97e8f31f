// The shipped sample, run as the README runs it, judged by the PDF and barcode peers: the
// document a person would send.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace folio::app
