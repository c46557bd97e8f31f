// Every barcode delimiter of a report, drawn (/BAR) or in its font form, as a scanner reads it
// from the PDF: rendered by pdftoppm at the resolutions printers and scanners use, on portrait
// and landscape paper, decoded by zbar.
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

TEST_P(ReportBarcodes, ScanAtEveryResolution) {
  const auto& [form, landscape] = GetParam();
  const bool drawn = std::string_view(form.options).find("/BAR") != std::string_view::npos;
  testing::TempDir dir;
  dir.write("CODES.TXT", barcodeReport());
  const std::string options =
      std::string("/LOOK8/PAPERSIZE{DMPAPER_A4}") + form.options + (landscape ? "/APA" : "");
  auto result = testing::runProgram({FOLIOPRN_BINARY,
                                     {"CODES.TXT", "80", options, dir.file("codes").string()},
                                     {{"FOLIOPRN_HEADLESS", "1"}},
                                     dir.path().string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const fs::path pdf = dir.file("codes.pdf");
  testing::expectQpdfClean(pdf);

  for (int dpi : {150, 200, 300, 600})
    EXPECT_EQ(scannedBarcodes(pdf, dpi, dir.file("page" + std::to_string(dpi))),
              expectedBarcodes(drawn))
        << form.name << (landscape ? " landscape" : " portrait") << " at " << dpi << " dpi";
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
