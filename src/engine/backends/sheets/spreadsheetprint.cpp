// TSPREADSHEETPRINT: the job as a BIFF2 worksheet, written without any spreadsheet program.
// Every report row becomes one text cell in the first column holding the whole row as laid
// out in character columns; each page takes 60 rows of the sheet (more when it is longer).
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/backends/documents/document_file.h"
#include "engine/backends/sheets/biff_sheet.h"
#include "platform/text.h"

namespace folio::engine {
namespace {

// A line starts as this many blanks: a text placed further right joins its end.
constexpr std::size_t kLineWidth = 300;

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
    const std::size_t line = target < 1              ? 1
                             : target > kBiffMaxRows ? kBiffMaxRows + 1
                                                     : static_cast<std::size_t>(target);
    if (line > kBiffMaxRows) {
      tooManyRows_ = tooManyRows_ || !platform::trimTrailingBlanks(text).empty();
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
    const Status written = writeDocumentFile(
        path_, [this](io::Sink& sink) { writeBiffSheet(aDoc, sink, codePage(), nFontSize); });
    if (!written) return failOutput(written.message());
    documentWritten(path_);
    if (ImPreview) openDocument(path_, Message::XlsNotAssociated);
  }

 private:
  // The texts' code page: Windows-1252, or with /NOANSI the DOS code page the bytes came in.
  BiffCodePage codePage() const {
    if (!oemText) return BiffCodePage::Windows1252;
    return *oemText == platform::OemCodePage::Cp437 ? BiffCodePage::Dos437 : BiffCodePage::Dos850;
  }

  void AddPage() {
    // Beyond the last row the sheet can number, the blank rows need not be kept.
    aDoc.resize(std::min(std::max(aDoc.size(), nLinRel + nLpp), kBiffMaxRows));
  }

  // What the format cannot hold, in words for the user; the empty text when it all fits.
  std::string unstorable() const {
    if (tooManyRows_) {
      return "El informe no cabe en el archivo " + path_ + ": una hoja XLS no pasa de " +
             std::to_string(kBiffMaxRows) + " filas";
    }
    for (std::size_t i = 0; i < aDoc.size(); ++i) {
      if (platform::trimTrailingBlanks(aDoc[i]).size() > kBiffMaxRowBytes) {
        return "El informe no cabe en el archivo " + path_ + ": la fila " + std::to_string(i) +
               " pasa de " + std::to_string(kBiffMaxRowBytes) + " caracteres";
      }
    }
    return {};
  }

  std::vector<std::string> aDoc;  // the sheet's lines; line i becomes row i
  std::size_t nLinRel = 0;        // lines of all finished pages
  std::size_t nLpp = 60;          // lines per page
  std::string path_;
  bool tooManyRows_ = false;
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeSpreadsheetPrint(std::string_view) {
  return std::make_unique<TSPREADSHEETPRINT>();
}

}  // namespace folio::engine
