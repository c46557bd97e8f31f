// Every barcode delimiter of a report, drawn (/BAR) or in its font form, as a scanner reads it
// from the PDF: rendered by pdftoppm at the resolutions printers and scanners use, on portrait
// and landscape paper, decoded by zbar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "pdf/pdf_peers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;

struct Field {
  char delimiter;
  const char* data;
  const char* drawn;     // zbar's reading of the /BAR form
  const char* fontForm;  // and of the font form drawn in its place
};

// Each delimiter at its own module width and bar height. Code 39 carries its check character
// only when drawn (FOLIO-19 adds up to 148, 148 mod 43 = 19 is J; AB-12 to 60, 17 is H); the
// font form of Code 128 is set C, so its data are digits.
constexpr Field kFields[] = {
    {'\x15', "590123412345", "EAN-13:5901234123457", "EAN-13:5901234123457"},
    {'\x16', "400638133393", "EAN-13:4006381333931", "EAN-13:4006381333931"},
    {'\x17', "978020137962", "EAN-13:9780201379624", "EAN-13:9780201379624"},
    {'\x18', "FOLIO-19", "CODE-39:FOLIO-19J", "CODE-39:FOLIO-19"},
    {'\x19', "AB-12", "CODE-39:AB-12H", "CODE-39:AB-12"},
    {'\x1A', "1234567", "I2/5:12345670", "I2/5:12345670"},
    {'\x1B', "12345678901", "I2/5:123456789012", "I2/5:123456789012"},
    {'\x1C', "20261221", "CODE-128:20261221", "CODE-128:20261221"},
};

// Four fields a page, six rows apart: room for bars hanging below their row (/BAR) and for
// bars standing on it (the font form).
std::string report() {
  std::string text;
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    if (i == 4) text += '\f';
    text += "\r\n\r\n\r\n\r\n\r\n";
    text += std::string(1, kFields[i].delimiter) + kFields[i].data + kFields[i].delimiter;
    text += "\r\n";
  }
  return text;
}

struct Form {
  const char* name;
  const char* options;
};

class ReportBarcodes : public ::testing::TestWithParam<std::tuple<Form, bool>> {};

TEST_P(ReportBarcodes, ScanAtEveryResolution) {
  const auto& [form, landscape] = GetParam();
  const bool drawn = std::string_view(form.options).find("/BAR") != std::string_view::npos;
  testing::TempDir dir;
  dir.write("CODES.TXT", report());
  const std::string options =
      std::string("/LOOK8/PAPERSIZE{DMPAPER_A4}") + form.options + (landscape ? "/APA" : "");
  auto result = testing::runProgram({FOLIOPRN_BINARY,
                                     {"CODES.TXT", "80", options, dir.file("codes").string()},
                                     {{"FOLIOPRN_HEADLESS", "1"}},
                                     dir.path().string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const fs::path pdf = dir.file("codes.pdf");
  testing::expectQpdfClean(pdf);

  std::vector<std::string> expected;
  for (const Field& field : kFields) expected.push_back(drawn ? field.drawn : field.fontForm);
  std::ranges::sort(expected);
  for (int dpi : {150, 200, 300, 600}) {
    // Only the strip the symbols take, 90 × 140 mm from the top-left corner, is rendered.
    const std::string width = std::to_string(90 * dpi * 10 / 254);
    const std::string height = std::to_string(140 * dpi * 10 / 254);
    const fs::path stem = dir.file("page" + std::to_string(dpi));
    auto render = testing::runPeer({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-x", "0",
                                    "-y", "0", "-W", width, "-H", height, pdf.string(),
                                    stem.string()});
    ASSERT_EQ(render.status, 0) << render.out;
    auto scan = testing::runPeer({"zbarimg", "-q", "--nodbus", "-Sdisable", "-Sean13.enable",
                                  "-Scode39.enable", "-Si25.enable", "-Scode128.enable",
                                  stem.string() + "-1.pgm", stem.string() + "-2.pgm"},
                                 testing::Stderr::Dropped);
    std::vector<std::string> found;
    std::istringstream lines(scan.out);
    for (std::string line; std::getline(lines, line);) found.push_back(line);
    std::ranges::sort(found);
    EXPECT_EQ(found, expected) << form.name << (landscape ? " landscape" : " portrait") << " at "
                               << dpi << " dpi";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReportBarcodes,
    ::testing::Combine(::testing::Values(Form{"Drawn", "/BAR"}, Form{"FontForm", ""}),
                       ::testing::Bool()),
    [](const auto& row) {
      return std::string(std::get<0>(row.param).name) +
             (std::get<1>(row.param) ? "Landscape" : "Portrait");
    });

}  // namespace
}  // namespace folio::app
