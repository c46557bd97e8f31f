#include "engine/backends/sheets/sheet_backend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backends/documents/document_file.h"
#include "engine/backends/sheets/cell_text.h"
#include "engine/image_box.h"
#include "engine/points.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/dos_path.h"

namespace folio::engine {
namespace {

constexpr std::size_t kMaxSheetName = 31;
constexpr std::string_view kRefusedInSheetNames = "[]:*?/\\";
constexpr std::string_view kNewSheetName = "Hoja1";

std::string_view withoutFolder(std::string_view name) {
  const auto slash = name.find_last_of("\\/");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Whole sheet rows: halves away from zero, as the spreadsheet takes a row number.
double wholeRow(double row) { return std::round(row); }

std::size_t leadingBlanks(double column) {
  constexpr auto kMost = static_cast<double>(kMaxCellCharacters);
  return column >= 1 ? static_cast<std::size_t>(std::min(column, kMost)) : 0;
}

}  // namespace

std::string sheetNameFor(std::string_view documentName) {
  documentName = withoutFolder(documentName);
  std::string name;
  for (char c : documentName)
    if (kRefusedInSheetNames.find(c) == std::string_view::npos) name += c;
  if (name.size() > kMaxSheetName) name.resize(kMaxSheetName);
  while (!name.empty() && name.front() == '\'') name.erase(0, 1);
  while (!name.empty() && name.back() == '\'') name.pop_back();
  return name.empty() ? std::string(kNewSheetName) : name;
}

std::string announcedSheetName(std::string_view documentName) {
  const std::string name = sheetNameFor(documentName);
  // The folder is no part of the name; only a change to the name itself is worth a word.
  const std::string_view asGiven = withoutFolder(documentName);
  if (name != asGiven) {
    platform::diagnostic("el nombre de hoja \"" + std::string(asGiven) +
                         "\" no vale en una hoja de cálculo; la hoja se llama \""_ansi + name +
                         "\"");
  }
  return name;
}

void SheetBackend::BeginDocX() {
  path_ = documentPath(Cargo, extension());
  const std::string name = announcedSheetName(Cargo);
  face_ = sheetFace(cFontName);
  digit_ = digitPoints({face_, nFontSize});
  writer_ = startSheet(path_, platform::ansiToUtf8(name), {platform::ansiToUtf8(face_), nFontSize});
  if (const Status started = writer_->started(); !started) {
    writer_.reset();
    failOutput(cannotCreate(path_, started.message()));
  }
}

std::size_t SheetBackend::sheetRow(double nRow) const {
  double row = nRow + 1;
  if (nUnitsLin > 1) row = row / nUnitsLin;
  row = wholeRow(row) + nLinPag;
  // A row above the page's top cannot go back into rows already written: it goes to the top.
  if (!(row >= static_cast<double>(written_ + 1))) return written_ + 1;
  const auto rows = static_cast<double>(rowLimit());
  return row > rows ? rowLimit() + 1 : static_cast<std::size_t>(row);
}

void SheetBackend::PrintDataX(double nRow, double nCol, const Value&, const std::string& cFont,
                              double nSize, bool lBold, const Colour&, const std::string& cAlign,
                              double, const std::string& cText, bool lItalic, double) {
  if (!writer_) return;
  const std::size_t row = sheetRow(nRow);
  if (row > rowLimit()) {
    ++rowsBeyond_;
    return;
  }
  // The page's rows begin below the last row written: the index holds this page's rows only,
  // so that a page costs its own rows, however far down the sheet it lies.
  const std::size_t pageRow = row - written_;
  if (aLinCelda.size() < pageRow) aLinCelda.resize(pageRow, 0);
  const std::size_t column = static_cast<std::size_t>(++aLinCelda[pageRow - 1]);
  if (column > kSheetColumns) {
    ++cellsBeyond_;
    return;
  }

  SheetCell cell;
  const std::size_t blanks = leadingBlanks(nCol);
  cell.text.assign(blanks, ' ');
  const auto page = textPage(cFont, oemText);
  cell.text += cellText(cText, page, leftOut_);
  const std::string face = sheetFace(cFont);
  if (face != face_) cell.font = platform::ansiToUtf8(face);
  if (nSize != nFontSize) cell.size = nSize;
  cell.bold = lBold;
  cell.italic = lItalic;
  if (cAlign.starts_with('R')) {
    cell.alignment = CellAlignment::Right;
  } else if (cAlign.starts_with('C')) {
    cell.alignment = CellAlignment::Centre;
  }
  if (measuresColumns()) widen(column, {face, nSize, lBold, lItalic}, page, blanks, cText);
  cells_.push_back({row, std::move(cell)});
}

void SheetBackend::widen(std::size_t column, const CellFace& face,
                         std::optional<platform::OemCodePage> page, std::size_t blanks,
                         std::string_view text) {
  if (widths_.size() < column) widths_.resize(column, 0);
  if (!(digit_ > 0)) return;
  const double points = textPoints(" ", std::nullopt, face) * static_cast<double>(blanks) +
                        textPoints(text, page, face);
  widths_[column - 1] = std::max(widths_[column - 1], points / digit_);
}

void SheetBackend::PrintImageX(double nRow, double nCol, double nToRow, double nToCol,
                               const std::string& cImage) {
  if (!writer_) return;
  // The rectangle the PDF gives the picture, from the sheet row at the height of its top: the
  // report row there, counted as the texts' rows are, and the rest of the way down in it.
  const PaperBox box = imageBoxOnPaper(*this, nRow, nCol, nToRow, nToCol);
  const double rowHeight = rowMm(1) - rowMm(0);
  const double rowAbove = std::floor(std::max((box.top - rowMm(0)) / rowHeight, 0.0));
  const std::size_t row = sheetRow(rowAbove);
  if (row > rowLimit()) {
    ++rowsBeyond_;
    return;
  }
  auto [entry, isNew] = pictureFiles_.try_emplace(cImage);
  if (isNew) {
    // The file is named relative to the current folder, as DOS programs name it.
    PictureResult read = readSheetPicture(platform::resolvePath(cImage));
    if (!read.picture) platform::diagnostic("imagen omitida, " + cImage + ": " + read.problem);
    entry->second = std::move(read.picture);
  }
  if (!entry->second) return;
  auto points = [](double mm) { return std::max(mm, 0.0) / kMillimetresPerPoint; };
  pictures_.push_back({row,
                       {&*entry->second, points(box.top - rowMm(rowAbove)), points(box.left),
                        points(box.width), points(box.height)}});
}

void SheetBackend::EndPageX() {
  if (!writer_) return;
  const std::size_t pageTop = written_;
  auto byRow = [](const auto& a, const auto& b) { return a.row < b.row; };
  // The texts of a row keep the order they came in: that order is their column.
  if (!std::is_sorted(cells_.begin(), cells_.end(), byRow))
    std::stable_sort(cells_.begin(), cells_.end(), byRow);
  std::stable_sort(pictures_.begin(), pictures_.end(), byRow);

  std::vector<SheetCell> rowCells;
  std::vector<PlacedPicture> rowPictures;
  auto cell = cells_.begin();
  auto picture = pictures_.begin();
  while (cell != cells_.end() || picture != pictures_.end()) {
    std::size_t row = cell != cells_.end() ? cell->row : picture->row;
    if (picture != pictures_.end()) row = std::min(row, picture->row);
    rowCells.clear();
    rowPictures.clear();
    for (; cell != cells_.end() && cell->row == row; ++cell)
      rowCells.push_back(std::move(cell->cell));
    for (; picture != pictures_.end() && picture->row == row; ++picture)
      rowPictures.push_back(picture->placed);
    writer_->row(row, rowCells, rowPictures);
    written_ = row;
  }
  cells_.clear();
  pictures_.clear();

  // An empty page has no last row and leaves the offset where it was.
  if (!aLinCelda.empty())
    nLinPag = std::max(nLinPag, static_cast<double>(pageTop + aLinCelda.size() + 1));
  aLinCelda.clear();
}

void SheetBackend::EndDocX() {
  if (!writer_) return;
  if (!cells_.empty() || !pictures_.empty()) EndPageX();
  if (cellsBeyond_ > 0) {
    platform::diagnostic(std::to_string(cellsBeyond_) + " textos omitidos en " +
                         platform::utf8ToAnsi(path_) + ": una fila no pasa de " +
                         std::to_string(kSheetColumns) + " celdas");
  }
  if (rowsBeyond_ > 0) {
    writer_.reset();  // no file rather than one cut short
    return failOutput("El informe no cabe en el archivo " + platform::utf8ToAnsi(path_) +
                      ": una hoja no pasa de " + std::to_string(rowLimit()) + " filas");
  }
  sayControlsLeftOut(leftOut_, path_);
  const Status finished = writer_->finish(widths_);
  path_ = writer_->path();
  writer_.reset();
  if (!finished) return failOutput(finished.message());
  documentWritten(path_);
  if (ImPreview) openDocument(path_, notAssociatedMessage());
}

void SheetBackend::ReleaseX() {
  writer_.reset();
  pictureFiles_.clear();
}

}  // namespace folio::engine
