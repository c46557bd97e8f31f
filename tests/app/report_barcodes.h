#pragma once
// The report with every barcode delimiter (support/report_barcodes.h) as the peers see it in a
// PDF: what zbar reads from each field, drawn (/BAR) or in its font form drawn in its place,
// and where on the rendered pages the symbols landed.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/pdf_peers.h"
#include "support/report_barcodes.h"

namespace folio::app {

using testing::barcodeReport;
using testing::expectedBarcodes;

// What zbar reads from the images, sorted, with every symbology the report uses.
inline std::vector<std::string> zbarReadings(const std::vector<std::string>& images) {
  std::vector<std::string> argv{
      "zbarimg",         "-q",           "--nodbus",        "-Sdisable", "-Sean13.enable",
      "-Scode39.enable", "-Si25.enable", "-Scode128.enable"};
  argv.insert(argv.end(), images.begin(), images.end());
  auto scan = testing::runPeer(argv, testing::Stderr::Dropped);
  std::vector<std::string> found;
  std::istringstream lines(scan.out);
  for (std::string line; std::getline(lines, line);) found.push_back(line);
  std::ranges::sort(found);
  return found;
}

// What zbar reads, sorted, from the strip the symbols take (90 × 150 mm from the top-left
// corner) of the first two pages of `pdf` rendered at `dpi`; the images go beside `stem`.
inline std::vector<std::string> scannedBarcodes(const std::filesystem::path& pdf, int dpi,
                                                const std::filesystem::path& stem) {
  const std::string width = std::to_string(90 * dpi * 10 / 254);
  const std::string height = std::to_string(150 * dpi * 10 / 254);
  auto render =
      testing::runPeer({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-f", "1", "-l", "2", "-x",
                        "0", "-y", "0", "-W", width, "-H", height, pdf.string(), stem.string()});
  if (render.status != 0) return {"pdftoppm failed: " + render.out};
  return zbarReadings({stem.string() + "-1.pgm", stem.string() + "-2.pgm"});
}

// The pages of `pdf` in grey at `dpi`, as <stem>-N.pgm; empty when pdftoppm failed.
inline std::vector<std::filesystem::path> greyPages(const std::filesystem::path& pdf, int dpi,
                                                    const std::filesystem::path& stem) {
  if (testing::runPeer(
          {"pdftoppm", "-r", std::to_string(dpi), "-gray", pdf.string(), stem.string()})
          .status != 0)
    return {};
  std::vector<std::filesystem::path> pages;
  for (int page = 1; page <= testing::pdfPages(pdf); ++page)
    pages.push_back(stem.string() + "-" + std::to_string(page) + ".pgm");
  return pages;
}

// Where the symbols of `report` landed in `pdf`, against `bare`, the PDF of the same report
// without its fields, both rendered at `dpi` beside `stem`: each fault with its page.
inline std::vector<std::string> placementFaults(const std::filesystem::path& pdf,
                                                const std::filesystem::path& bare,
                                                std::string_view report, int dpi,
                                                const std::filesystem::path& stem) {
  const auto pages = greyPages(pdf, dpi, stem.string() + "-with");
  const auto barePages = greyPages(bare, dpi, stem.string() + "-without");
  if (pages.empty() || pages.size() != barePages.size()) return {"the pages did not render alike"};
  std::vector<std::string> faults;
  const auto fields = testing::fieldsOf(report);
  for (std::size_t page = 0; page < pages.size(); ++page) {
    std::vector<int> rows;
    for (const auto& field : fields)
      if (field.page == int(page)) rows.push_back(field.row);
    auto with = testing::readPgm(pages[page]), without = testing::readPgm(barePages[page]);
    if (!with || !without) return {"unreadable page " + pages[page].string()};
    for (auto& fault : testing::symbolPlacementFaults(*with, *without, dpi, rows))
      faults.push_back("page " + std::to_string(page + 1) + ", " + fault);
  }
  return faults;
}

}  // namespace folio::app
