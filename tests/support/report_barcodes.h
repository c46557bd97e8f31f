#pragma once
// A report with every barcode delimiter as a DOS program lays one out: a label row, the field's
// row and six blank rows the symbol may take, then the next text. And the pixel check of where
// the symbols land on a page: each between the top of its field's row and the first ink of the
// text after its blank rows, the rest of the page as it is without the symbols.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::testing {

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

// The fields four to a page, each under a label with letters that reach below the line, in
// CP850 at 80 characters per line.
std::string barcodeReport();

// What zbar should read from the report's two pages, sorted.
std::vector<std::string> expectedBarcodes(bool drawn);

// The same report with each barcode field an empty line: every other row where it was.
std::string withoutFields(std::string_view report);

// Where the interpreter prints each field of `report`: page (from 0) and row.
struct FieldAt {
  int page;
  int row;
};
std::vector<FieldAt> fieldsOf(std::string_view report);

// The top edge of a report row at 80 characters per line (12 points, fixed rows), mm.
double rowTopMm(int row);

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // row by row, 0 black
  unsigned char at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};
// A binary PGM (pdftoppm -gray), or nullopt.
std::optional<GrayImage> readPgm(const std::filesystem::path& path);

// What is wrong with the symbols of one page rendered at `dpi`: `with` has the page's fields,
// `without` is the same page without them, and `rows` are the rows of its fields. Empty when
// every symbol is drawn from the top of its row down, and ends above the next text's ink.
std::vector<std::string> symbolPlacementFaults(const GrayImage& with, const GrayImage& without,
                                               double dpi, const std::vector<int>& rows);

}  // namespace folio::testing
