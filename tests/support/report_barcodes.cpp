#include "support/report_barcodes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace folio::testing {
namespace {

constexpr double kRowMm = 10 / 2.35;          // a fixed row
constexpr double kTopMm = 7.272727272727273;  // above the first row
constexpr int kFieldsPerPage = 4;
constexpr int kInk = 128;    // darker than this is ink
constexpr int kChange = 48;  // a pixel changed by more than this changed

bool isDelimiter(unsigned char byte) { return byte >= 0x15 && byte <= 0x1C; }

std::string hex(char delimiter) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(delimiter);
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

bool inkRow(const GrayImage& image, int y) {
  for (int x = 0; x < image.width; ++x)
    if (image.at(x, y) < kInk) return true;
  return false;
}

bool inkBetween(const GrayImage& image, int top, int bottom) {
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
    if (inkRow(image, y)) return true;
  return false;
}

std::string millimetres(double mm) {
  std::ostringstream out;
  out.precision(2);
  out << std::fixed << mm << " mm";
  return out.str();
}

// Where one field's symbol may be: from its row's top edge (one pixel less, for the edge's
// anti-aliasing) to the first ink of the text after its blank rows.
struct Band {
  int row;
  int top;
  int end;
  long drawn = 0;
  int above = 0;  // the farthest a bar went above the band, in pixels
  int below = 0;  // and below it
};

}  // namespace

std::string barcodeReport() {
  std::string text =
      "C\xA2"
      "digos de barras: etiqueta, campo y seis filas en blanco\r\n\r\n";
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    if (i == kFieldsPerPage) text += "Sigue en la p\xA0gina 2\r\n\f\r\n\r\n";
    const Field& field = kFields[i];
    text += " Campo 0x" + hex(field.delimiter) + " (gjpqy):\r\n";
    text += std::string(1, field.delimiter) + field.data + field.delimiter + "\r\n";
    for (int blank = 0; blank < 5; ++blank) text += "\r\n";  // with the field's own: six
  }
  return text + "Fin.\r\n";
}

std::vector<std::string> expectedBarcodes(bool drawn) {
  std::vector<std::string> expected;
  for (const Field& field : kFields) expected.push_back(drawn ? field.drawn : field.fontForm);
  std::ranges::sort(expected);
  return expected;
}

std::string withoutFields(std::string_view report) {
  std::string text;
  bool inField = false;
  for (char c : report) {
    if (isDelimiter(static_cast<unsigned char>(c))) {
      if (inField) text += "\r\n";  // the field's row, and the row it moved on to
      inField = !inField;
    } else if (!inField) {
      text += c;
    }
  }
  return text;
}

std::vector<FieldAt> fieldsOf(std::string_view report) {
  std::vector<FieldAt> fields;
  int page = 0, row = 1;
  bool inField = false;
  for (char c : report) {
    if (c == '\n') ++row;
    if (c == '\f') ++page, row = 1;
    if (!isDelimiter(static_cast<unsigned char>(c))) continue;
    if (inField) fields.push_back({page, row++});
    inField = !inField;
  }
  return fields;
}

double rowTopMm(int row) { return row * kRowMm + kTopMm; }

std::optional<GrayImage> readPgm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  GrayImage image;
  if (!(in >> magic >> image.width >> image.height >> maxValue) || magic != "P5" || maxValue != 255)
    return std::nullopt;
  in.get();  // the one blank after the header
  image.pixels.resize(std::size_t(image.width) * image.height);
  if (!in.read(reinterpret_cast<char*>(image.pixels.data()), std::streamsize(image.pixels.size())))
    return std::nullopt;
  return image;
}

std::vector<std::string> symbolPlacementFaults(const GrayImage& with, const GrayImage& without,
                                               double dpi, const std::vector<int>& rows) {
  if (with.width != without.width || with.height != without.height)
    return {"the pages with and without the symbols differ in size"};
  auto px = [&](double mm) { return mm * dpi / 25.4; };
  std::vector<std::string> faults;
  std::vector<Band> bands;
  for (int row : rows) {
    // Its letters stand on the row or hang from it, as the output places texts.
    if (!inkBetween(without, int(px(rowTopMm(row - 1) - kRowMm / 2)), int(px(rowTopMm(row)))))
      faults.push_back("row " + std::to_string(row) + ": no label on the row above the field");
    int end = int(std::ceil(px(rowTopMm(row + 1))));
    while (end < without.height && !inkRow(without, end)) ++end;
    bands.push_back({row, int(std::floor(px(rowTopMm(row)))) - 1, end});
  }
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      if (std::abs(int(with.at(x, y)) - int(without.at(x, y))) <= kChange) continue;
      auto inside =
          std::ranges::find_if(bands, [&](const Band& b) { return y >= b.top && y < b.end; });
      if (inside != bands.end()) {
        ++inside->drawn;
        continue;
      }
      // A stray bar belongs to the nearer of the fields around it.
      auto next = std::ranges::find_if(bands, [&](const Band& b) { return y < b.top; });
      const bool fromBelow = next != bands.end() &&
                             (next == bands.begin() || next->top - y <= y - std::prev(next)->end);
      if (fromBelow)
        next->above = std::max(next->above, next->top - y);
      else if (next != bands.begin())
        std::prev(next)->below = std::max(std::prev(next)->below, y - std::prev(next)->end + 1);
      else
        faults.push_back("a change at " + millimetres(y * 25.4 / dpi) + " with no field near");
    }
  }
  for (const Band& band : bands) {
    const std::string row = "row " + std::to_string(band.row) + ": ";
    if (band.drawn == 0) faults.push_back(row + "no symbol drawn");
    if (band.above > 0)
      faults.push_back(row + "a bar " + millimetres(band.above * 25.4 / dpi) +
                       " above the top of its row");
    if (band.below > 0)
      faults.push_back(row + "a bar " + millimetres(band.below * 25.4 / dpi) +
                       " into the text after its blank rows");
  }
  return faults;
}

}  // namespace folio::testing
