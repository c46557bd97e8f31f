#pragma once
// What the workbook and HTML back-ends share: the job as a sheet whose rows are the report's
// rows, one cell per text in the order the texts were sent, pages following one another down
// the sheet. The back-end collects a page and hands it to its writer row by row, in ascending
// order, when the page ends; a writer therefore never keeps more than a page.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/sheets/sheet_picture.h"
#include "engine/backends/sheets/text_width.h"
#include "engine/messages.h"
#include "engine/tprintbase.h"
#include "platform/result.h"

namespace folio::engine {

// A sheet's size, the spreadsheet's own: a report that needs more rows does not fit, and texts
// beyond the last column of a row are left out.
constexpr std::size_t kSheetRows = 1048576;
constexpr std::size_t kSheetColumns = 16384;
// No cell holds more characters than this, blanks included.
constexpr std::size_t kMaxCellCharacters = 32767;

enum class CellAlignment { Unset, Right, Centre };

struct SheetCell {
  std::string text;  // UTF-8, without control characters: the column as leading blanks, the text
  std::optional<std::string> font;  // UTF-8; only where it differs from the sheet's
  std::optional<double> size;       // only where it differs from the sheet's
  bool bold = false;
  bool italic = false;
  CellAlignment alignment = CellAlignment::Unset;
};

// A picture at its rectangle on the paper, anchored in column A of the sheet row where the
// rectangle's top falls. In points: `top` down from that row's top edge, `left` from column A's
// left edge, whatever the columns' widths; a width or height of 0 keeps the picture's own.
struct PlacedPicture {
  const SheetPicture* picture;
  double top = 0;
  double left = 0;
  double width = 0;
  double height = 0;
};

struct SheetFont {
  std::string name;  // UTF-8
  double size = 12;
};

// One sheet being written. Rows count from 1 and arrive in ascending order, each once. A writer
// dropped before finish() leaves no file behind.
class SheetWriter {
 public:
  virtual ~SheetWriter() = default;

  // Whether the file was begun; why not, in the system's words, when it was not.
  virtual Status started() const = 0;

  virtual void row(std::size_t number, std::span<const SheetCell> cells,
                   std::span<const PlacedPicture> pictures) = 0;

  // Ends the document; `widths` holds, per column from the first, the width of its longest
  // text in widths of a digit of the sheet's font, as the Liberation faces measure it (0 for a
  // column without text). Success when the file is complete, else what failed and where
  // (Windows-1252).
  virtual Status finish(std::span<const double> widths) = 0;

  // The document's name: after a successful finish, the one it took.
  virtual const std::string& path() const = 0;
};

// The sheet's name from the document name, made acceptable to a spreadsheet: the folder left
// out, the characters []:*?/\ dropped, at most 31 characters, no apostrophe at either end, and
// "Hoja1" (a new sheet's own name) when nothing is left.
std::string sheetNameFor(std::string_view documentName);

// sheetNameFor(documentName), said on stderr when it is not the name as given (the folder is no
// part of it).
std::string announcedSheetName(std::string_view documentName);

class SheetBackend : public TPRINTBASE {
 protected:
  // The file's extension, the message for a file no program opens, and the writer of a new
  // sheet for `hostPath`.
  virtual std::string_view extension() const = 0;
  virtual Message notAssociatedMessage() const = 0;
  virtual std::unique_ptr<SheetWriter> startSheet(const std::string& hostPath,
                                                  const std::string& sheetName,
                                                  const SheetFont& font) = 0;
  // The rows a sheet holds; a report with more does not fit.
  virtual std::size_t rowLimit() const { return kSheetRows; }
  // Whether the writer is given its columns' widths: a page sizes its own.
  virtual bool measuresColumns() const { return true; }

  void InitX() override { cPrintLibrary = "EXCELPRINT"; }
  void BeginDocX() override;
  void PrintDataX(double nRow, double nCol, const Value& uData, const std::string& cFont,
                  double nSize, bool lBold, const Colour& aColor, const std::string& cAlign,
                  double nLen, const std::string& cText, bool lItalic, double nAngle) override;
  void PrintImageX(double nRow, double nCol, double nToRow, double nToCol,
                   const std::string& cImage) override;
  void EndPageX() override;
  void EndDocX() override;
  void ReleaseX() override;

 private:
  std::size_t sheetRow(double nRow) const;
  // The column's width, in digits of the sheet's font, grows to hold `text` (in `page`) after
  // `blanks` blanks in `face`.
  void widen(std::size_t column, const CellFace& face, std::optional<platform::OemCodePage> page,
             std::size_t blanks, std::string_view text);

  struct PendingCell {
    std::size_t row;
    SheetCell cell;
  };
  struct PendingPicture {
    std::size_t row;
    PlacedPicture placed;
  };

  std::unique_ptr<SheetWriter> writer_;
  std::string path_;
  std::vector<PendingCell> cells_;  // the page's texts in the order they came
  std::vector<PendingPicture> pictures_;
  std::map<std::string, std::optional<SheetPicture>> pictureFiles_;  // each file read once
  std::vector<double> widths_;
  std::string face_;         // the sheet's font (Windows-1252)
  double digit_ = 0;         // points: a digit of the sheet's font, the unit of the widths
  std::size_t written_ = 0;  // the last sheet row handed to the writer; aLinCelda's rows follow it
  std::size_t rowsBeyond_ = 0;
  std::size_t cellsBeyond_ = 0;
  std::size_t leftOut_ = 0;  // control characters no sheet holds
};

}  // namespace folio::engine
