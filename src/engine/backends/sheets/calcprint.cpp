// TCALCPRINT: the job as a spreadsheet document of the office suite, stored in the suite's own
// format under the extension "odt" (the mail hand-off expects that name). Every report row is a
// sheet row whose texts fill its cells from the first column on, in column order; pages follow
// one another down the sheet. The office is the program's own (office/office.h); images and
// drawn barcodes are left out.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/backends/documents/document_file.h"
#include "engine/backends/sheets/cell_text.h"
#include "engine/backends/sheets/sheet_backend.h"
#include "engine/backends/sheets/text_width.h"
#include "engine/messages.h"
#include "office/file_url.h"
#include "office/office.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/errno_text.h"
#include "platform/temp_file.h"
#include "platform/text.h"
#include "ui/ui.h"

namespace folio::engine {
namespace {

// Texts are sent to the office in blocks of pages of about this many cells: few round trips,
// little held. Empty rows go in the block too, up to a gap of kMaxGap rows.
constexpr std::size_t kCellsPerBlock = 4096;
constexpr long kMaxGap = 256;

struct CellText {
  double row;
  double col;
  std::string text;
  double size;
  std::string align;
  std::string font;
  bool bold;
  Colour colour;
};

// Room a cell's text needs beside its own width: the office's own 2 mm and a little; and the
// widest column the office makes, 100 cm.
constexpr double kCellPaddingPoints = 6;
constexpr double kWidestColumnPoints = 100 / 2.54 * 72;

office::Justify justification(std::string_view align) {
  if (align.starts_with("R")) return office::Justify::Right;
  if (align.starts_with("C")) return office::Justify::Centre;
  return office::Justify::AsSheet;
}

class TCALCPRINT final : public TPRINTBASE {
 public:
  TPRINTBASE& PrintImage(double, double, double, double, std::string) override { return *this; }

 protected:
  void InitX() override { cPrintLibrary = "CALCPRINT"; }

  void SelPrinterX(bool, bool, bool, std::optional<int>, const std::optional<std::string>&,
                   std::optional<int>, std::optional<int>) override {
    auto office = office::programOffice();
    if (office) {
      oDesktop = *office;
      return;
    }
    oDesktop = nullptr;
    platform::diagnostic("LibreOffice: " + platform::utf8ToAnsi(office.message()));
    refuseJob(message(Message::ErrorTitle), message(Message::NoOpenCalc));
  }

  void BeginDocX() override {
    path_ = std::filesystem::absolute(documentPath(Cargo, "odt")).string();
    if (!oDesktop) return;
    const std::string name = platform::ansiToUtf8(announcedSheetName(Cargo));
    attempt([&] {
      oDocument = oDesktop->newHiddenSpreadsheet();
      sheet_ = oDocument->size();
      oDocument->setSheetName(name);
    });
  }

  void PrintDataX(double nRow, double nCol, const Value&, const std::string& cFont, double nSize,
                  bool lBold, const Colour& colour, const std::string& cAlign, double,
                  const std::string& cText, bool, double) override {
    double row = nRow;
    if (nUnitsLin > 1) row = std::round(row / nUnitsLin);
    const std::string_view text =
        cUnits == "MM" ? platform::trimBlanks(cText) : std::string_view(cText);
    page_.push_back({row, nCol, std::string(text), nSize, cAlign, cFont, lBold, colour});
  }

  void EndPageX() override {
    auto page = std::exchange(page_, {});
    std::stable_sort(page.begin(), page.end(), [](const CellText& a, const CellText& b) {
      return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    if (nLinPag == 0 && !page.empty()) {
      cFontName = page.front().font;
      nFontSize = page.front().size;
      attempt(
          [&] { oDocument->setSheetFont(platform::ansiToUtf8(sheetFace(cFontName)), nFontSize); });
    }
    double rowCounter = 0;
    std::size_t column = 0;
    for (const CellText& text : page) {
      if (rowCounter < text.row) {  // rows between texts stay empty
        rowCounter = std::ceil(text.row);
        column = 0;
      }
      place(nLinPag + rowCounter, column++, text);
    }
    // The next page begins right below this one's last row, never above it.
    nLinPag += rowCounter + 1;
    if (cellsInBlock_ >= kCellsPerBlock) flush();
  }

  void EndDocX() override {
    flush();
    if (!oDocument) return;
    if (const std::string problem = unstorable(); !problem.empty()) {
      failOutput(problem);
      return dropDocument();
    }
    sayControlsLeftOut(leftOut_, path_);
    if (!store()) return;
    documentWritten(path_);
    if (ImPreview) openDocument(path_, Message::OdtNotAssociated);
  }

 private:
  // What keeps the document from being stored, in words for the user; empty when nothing does.
  std::string unstorable() const {
    if (tooBig_) {
      return "El informe no cabe en el archivo " + platform::utf8ToAnsi(path_) +
             ": una hoja no pasa de " + std::to_string(sheet_.rows) + " filas de " +
             std::to_string(sheet_.columns) + " columnas";
    }
    std::error_code ignored;
    // The office would make missing folders; a misspelt one must not go unnoticed.
    if (!std::filesystem::is_directory(std::filesystem::path(path_).parent_path(), ignored))
      return cannotCreate(path_, platform::errnoText(ENOENT));
    return {};
  }

  // The office stores into a folder of ours; the document then takes its name as every
  // document does, whole or not at all and never through a symlink.
  bool store() {
    const platform::PrivateFolder staging;
    if (staging.path().empty()) {
      failOutput(cannotCreate(path_, platform::errnoText(errno)));
      dropDocument();
      return false;
    }
    const std::string made =
        staging.path() + "/" + std::filesystem::path(path_).filename().string();
    const bool stored = attempt([&] {
      oDocument->setColumnWidths(widths_);
      oDocument->fitPageWidth();
      oDocument->storeToUrl(office::fileUrl(made));
      oDocument->close();
    });
    oDocument.reset();
    if (!stored) return false;
    if (Status placed = placeDocumentFile(made, path_); !placed) {
      failOutput(placed.message());
      return false;
    }
    return true;
  }

  void dropDocument() {
    attempt([&] { oDocument->close(); });
    oDocument.reset();
  }

  // Sheet row `row` (from 0) gets `text` in its cell at `column` (from 0).
  void place(double row, std::size_t column, const CellText& text) {
    if (row >= static_cast<double>(sheet_.rows) ||
        column >= static_cast<std::size_t>(sheet_.columns)) {
      tooBig_ = true;
      return;
    }
    const auto sheetRow = static_cast<long>(row);
    const long blockEnd = block_.firstRow + static_cast<long>(block_.rows.size());
    if (!block_.rows.empty() && sheetRow - blockEnd > kMaxGap) flush();
    if (block_.rows.empty()) block_.firstRow = sheetRow;
    const auto index = static_cast<std::size_t>(sheetRow - block_.firstRow);
    if (block_.rows.size() <= index) block_.rows.resize(index + 1);
    block_.rows[index].push_back(
        {cellText(text.text, textPage(text.font, oemText), leftOut_), format(text)});
    ++cellsInBlock_;
    widen(column, text);
  }

  // The column grows to hold the text in the Liberation face of its font.
  void widen(std::size_t column, const CellText& text) {
    if (widths_.size() <= column) widths_.resize(column + 1, 0);
    const std::string face = sheetFace(text.font);
    const double points =
        textPoints(text.text, textPage(text.font, oemText), {face, text.size, text.bold, false});
    if (points > 0) {
      widths_[column] =
          std::max(widths_[column], std::min(points + kCellPaddingPoints, kWidestColumnPoints));
    }
  }

  office::CellFormat format(const CellText& text) const {
    office::CellFormat f;
    if (const std::string face = sheetFace(text.font); face != sheetFace(cFontName))
      f.fontName = platform::ansiToUtf8(face);
    if (text.size != nFontSize) f.height = text.size;
    f.bold = text.bold;
    f.justify = justification(text.align);
    const auto& [red, green, blue] = text.colour;
    if (red != 0 || green != 0 || blue != 0) f.colour = blue + green * 256 + red * 65536;
    return f;
  }

  // Sends the collected rows, unless the document has failed or cannot hold them anyway.
  void flush() {
    if (oDocument && !tooBig_ && !block_.rows.empty()) attempt([&] { oDocument->write(block_); });
    block_ = {};
    cellsInBlock_ = 0;
  }

  // Runs an office step; the first failure is reported, the document dropped, and every later
  // step skipped, so the report stays (the caller keeps it) and nothing half-made is stored.
  template <typename Step>
  bool attempt(Step&& step) {
    if (!oDocument && !oDesktop) return false;
    try {
      step();
      return true;
    } catch (const office::OfficeError& e) {
      if (!outputFailed())
        failOutput(cannotWrite(path_, "LibreOffice: " + platform::utf8ToAnsi(e.what())));
      oDocument.reset();
      oDesktop = nullptr;
      return false;
    }
  }

  office::Office* oDesktop = nullptr;  // the office; its service manager stays inside it
  std::unique_ptr<office::SpreadsheetDocument> oDocument;  // with its first sheet
  office::SheetSize sheet_;
  std::vector<CellText> page_;  // the current page's texts
  office::SheetBlock block_;    // rows not yet sent to the office
  std::size_t cellsInBlock_ = 0;
  std::size_t leftOut_ = 0;     // control characters the document cannot hold
  std::vector<double> widths_;  // per column, the points its longest text needs
  bool tooBig_ = false;
  std::string path_;
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeCalcPrint(std::string_view) {
  return std::make_unique<TCALCPRINT>();
}

}  // namespace folio::engine
