// TSPREADSHEETPRINT: the job as a BIFF2 worksheet, written without any spreadsheet program.
// Every report row becomes one text cell in the first column holding the whole row as laid
// out in character columns; each page takes 60 rows of the sheet (more when it is longer).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/backends/document_file.h"

namespace folio::engine {
namespace {

// BIFF2 records, little-endian: type, length, body. The start record names the version (2)
// and what follows: 0x0010, a worksheet. Readers that check the type refuse anything else.
constexpr std::array<char, 8> kStartRecord{0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00};
constexpr std::array<char, 4> kEndRecord{0x0A, 0x00, 0x00, 0x00};
constexpr std::uint16_t kLabelRecord = 0x0004;
constexpr std::size_t kMaxCellBytes = 255;  // the label's length is one byte
// A sheet of this format generation has 16384 rows of 256 cells; readers refuse a row beyond
// them, though the record's row field would number more.
constexpr std::size_t kMaxRows = 16384;
constexpr std::size_t kMaxColumns = 256;  // a long row goes on in the cells to its right
constexpr std::size_t kMaxRowBytes = kMaxCellBytes * kMaxColumns;

// A line starts as this many blanks: a text placed further right joins its end.
constexpr std::size_t kLineWidth = 300;

void appendU16(std::string& out, std::size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void writeLabel(pdf::Sink& sink, std::size_t row, std::size_t column, std::string_view text) {
  std::string record;
  record.reserve(12 + text.size());
  appendU16(record, kLabelRecord);
  appendU16(record, 8 + text.size());
  appendU16(record, row);
  appendU16(record, column);
  record.append(3, '\0');  // cell attributes: none
  record += static_cast<char>(text.size());
  record += text;
  sink.write(record);
}

std::string_view withoutTrailingBlanks(std::string_view line) {
  const auto last = line.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : line.substr(0, last + 1);
}

// A line is kept only as far as something was placed on it; the blanks it starts with up to
// kLineWidth are implied.
void place(std::string& line, double column, std::string_view text) {
  const std::size_t width = std::max(kLineWidth, line.size());
  std::size_t start = 0;  // columns 0 and 1 both mean the first character
  if (column >= static_cast<double>(width) + 1) {
    start = width;
  } else if (column >= 1) {
    start = static_cast<std::size_t>(column) - 1;
  }
  if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
  line.replace(start, text.size(), text);
}

class TSPREADSHEETPRINT final : public TPRINTBASE {
 protected:
  void InitX() override { cPrintLibrary = "SPREADSHEETPRINT"; }

  void BeginDocX() override {
    path_ = documentPath(Cargo, "XLS");
    AddPage();
  }

  // The value as the caller passed it, not the padded text, with the two blanks its text form
  // carries; those blank the two characters after it.
  void PrintDataX(double nRow, double nCol, const Value& uData, const std::string&, double, bool,
                  const Colour&, const std::string&, double, const std::string&, bool,
                  double) override {
    const std::string text = toText(uData) + "  ";
    const double target = std::floor(nRow + 1) + static_cast<double>(nLinRel);
    const std::size_t line = target < 1          ? 1
                             : target > kMaxRows ? kMaxRows + 1
                                                 : static_cast<std::size_t>(target);
    if (line > kMaxRows) {
      tooManyRows_ = tooManyRows_ || !withoutTrailingBlanks(text).empty();
      return;
    }
    // A page longer than nLpp rows grows rather than losing its last rows.
    if (aDoc.size() < line) aDoc.resize(line);
    place(aDoc[line - 1], nCol, text);
  }

  void EndPageX() override {
    nLinRel = std::max(nLinRel + nLpp, aDoc.size());
    AddPage();
  }

  void EndDocX() override {
    if (const std::string problem = unstorable(); !problem.empty()) return failOutput(problem);
    const std::string error =
        writeDocumentFile(path_, [this](pdf::Sink& sink) { writeSheet(sink); });
    if (!error.empty()) return failOutput(error);
    if (ImPreview) openDocument(path_, 35);
  }

 private:
  void AddPage() {
    // Beyond the last row the sheet can number, the blank rows need not be kept.
    aDoc.resize(std::min(std::max(aDoc.size(), nLinRel + nLpp), kMaxRows));
  }

  // What the format cannot hold, in words for the user; the empty text when it all fits.
  std::string unstorable() const {
    if (tooManyRows_) {
      return "El informe no cabe en el archivo " + path_ + ": una hoja XLS no pasa de " +
             std::to_string(kMaxRows) + " filas";
    }
    for (std::size_t i = 0; i < aDoc.size(); ++i) {
      if (withoutTrailingBlanks(aDoc[i]).size() > kMaxRowBytes) {
        return "El informe no cabe en el archivo " + path_ + ": la fila " + std::to_string(i) +
               " pasa de " + std::to_string(kMaxRowBytes) + " caracteres";
      }
    }
    return {};
  }

  void writeSheet(pdf::Sink& sink) const {
    sink.write({kStartRecord.data(), kStartRecord.size()});
    for (std::size_t row = 0; row < aDoc.size(); ++row) {
      std::string_view rest = withoutTrailingBlanks(aDoc[row]);
      std::size_t column = 0;
      do {
        const std::string_view cell = rest.substr(0, kMaxCellBytes);
        writeLabel(sink, row, column++, cell);
        rest.remove_prefix(cell.size());
      } while (!rest.empty());
    }
    sink.write({kEndRecord.data(), kEndRecord.size()});
  }

  std::vector<std::string> aDoc;  // the sheet's lines; line i becomes row i
  std::size_t nLinRel = 0;        // lines of all finished pages
  std::size_t nLpp = 60;          // lines per page
  std::string path_;
  bool tooManyRows_ = false;
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeSpreadsheetPrint() { return std::make_unique<TSPREADSHEETPRINT>(); }

}  // namespace folio::engine
