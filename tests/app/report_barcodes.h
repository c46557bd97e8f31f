#pragma once
// A report with every barcode delimiter, and what zbar reads from each field, drawn (/BAR) or
// in its font form drawn in its place.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/pdf_peers.h"

namespace folio::app {

struct Field {
  char delimiter;
  const char* data;
  const char* drawn;     // zbar's reading of the /BAR form
  const char* fontForm;  // and of the font form drawn in its place
};

// Each delimiter at its own module width and bar height. Code 39 carries its check character
// only when drawn (FOLIO-19 adds up to 148, 148 mod 43 = 19 is J; AB-12 to 60, 17 is H); the
// font form of Code 128 is set C, so its data are digits.
inline constexpr Field kFields[] = {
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
inline std::string barcodeReport() {
  std::string text;
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    if (i == 4) text += '\f';
    text += "\r\n\r\n\r\n\r\n\r\n";
    text += std::string(1, kFields[i].delimiter) + kFields[i].data + kFields[i].delimiter;
    text += "\r\n";
  }
  return text;
}

// What zbar should read from the report's two pages, sorted.
inline std::vector<std::string> expectedBarcodes(bool drawn) {
  std::vector<std::string> expected;
  for (const Field& field : kFields) expected.push_back(drawn ? field.drawn : field.fontForm);
  std::ranges::sort(expected);
  return expected;
}

// What zbar reads, sorted, from the strip the symbols take (90 × 140 mm from the top-left
// corner) of the first two pages of `pdf` rendered at `dpi`; the images go beside `stem`.
inline std::vector<std::string> scannedBarcodes(const std::filesystem::path& pdf, int dpi,
                                                const std::filesystem::path& stem) {
  const std::string width = std::to_string(90 * dpi * 10 / 254);
  const std::string height = std::to_string(140 * dpi * 10 / 254);
  auto render =
      testing::runPeer({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-f", "1", "-l", "2", "-x",
                        "0", "-y", "0", "-W", width, "-H", height, pdf.string(), stem.string()});
  if (render.status != 0) return {"pdftoppm failed: " + render.out};
  auto scan = testing::runPeer(
      {"zbarimg", "-q", "--nodbus", "-Sdisable", "-Sean13.enable", "-Scode39.enable",
       "-Si25.enable", "-Scode128.enable", stem.string() + "-1.pgm", stem.string() + "-2.pgm"},
      testing::Stderr::Dropped);
  std::vector<std::string> found;
  std::istringstream lines(scan.out);
  for (std::string line; std::getline(lines, line);) found.push_back(line);
  std::ranges::sort(found);
  return found;
}

}  // namespace folio::app
