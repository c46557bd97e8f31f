// Every barcode delimiter of a report, drawn (/BAR) or in its font form, as a scanner reads it
// from the PDF: rendered by pdftoppm at the resolutions printers and scanners use, on portrait
// and landscape paper, decoded by zbar; and each symbol below its label, clear of the text
// after the rows left for it, by the pixels of the page.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/report_barcodes.h"
#include "pdf/pdf_peers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;

struct Form {
  const char* name;
  const char* options;
};

class ReportBarcodes : public ::testing::TestWithParam<std::tuple<Form, bool>> {};

TEST_P(ReportBarcodes, ScanAtEveryResolutionBelowTheirLabels) {
  const auto& [form, landscape] = GetParam();
  const bool drawn = std::string_view(form.options).find("/BAR") != std::string_view::npos;
  testing::TempDir dir;
  dir.write("CODES.TXT", barcodeReport());
  dir.write("BARE.TXT", testing::withoutFields(barcodeReport()));
  const std::string options =
      std::string("/LOOK8/PAPERSIZE{DMPAPER_A4}") + form.options + (landscape ? "/APA" : "");
  for (const char* report : {"CODES", "BARE"}) {
    auto result = testing::runProgram(
        {FOLIOPRN_BINARY,
         {std::string(report) + ".TXT", "80", options, dir.file(report).string()},
         {{"FOLIOPRN_HEADLESS", "1"}},
         dir.path().string()});
    ASSERT_EQ(result.status, 0) << result.err;
  }
  const fs::path pdf = dir.file("CODES.pdf");
  testing::expectQpdfClean(pdf);

  for (int dpi : {150, 200, 300, 600})
    EXPECT_EQ(scannedBarcodes(pdf, dpi, dir.file("page" + std::to_string(dpi))),
              expectedBarcodes(drawn))
        << form.name << (landscape ? " landscape" : " portrait") << " at " << dpi << " dpi";
  EXPECT_EQ(placementFaults(pdf, dir.file("BARE.pdf"), barcodeReport(), 300, dir.file("rows")),
            std::vector<std::string>{})
      << form.name << (landscape ? " landscape" : " portrait");
}

INSTANTIATE_TEST_SUITE_P(Forms, ReportBarcodes,
                         ::testing::Combine(::testing::Values(Form{"Drawn", "/BAR"},
                                                              Form{"FontForm", ""}),
                                            ::testing::Bool()),
                         [](const auto& row) {
                           return std::string(std::get<0>(row.param).name) +
                                  (std::get<1>(row.param) ? "Landscape" : "Portrait");
                         });

}  // namespace
}  // namespace folio::app
