#pragma once
// The office suite as the CALCPRINT back-end uses it: a new hidden spreadsheet, its first
// sheet's name and default font, cells with their formatting, column widths, the page one
// page wide, storing in the suite's own format, closing. Texts are UTF-8. Every operation throws
// OfficeError when the office refuses or is gone.
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/result.h"

namespace folio::office {

// What went wrong, in the office's own words where it gave any (UTF-8).
class OfficeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Justify { AsSheet, Centre, Right };

// What a cell gets beyond the sheet's defaults; what is unset is not set at all.
struct CellFormat {
  std::optional<std::string> fontName;
  std::optional<double> height;  // points
  bool bold = false;
  Justify justify = Justify::AsSheet;
  std::optional<std::int32_t> colour;  // 0xRRGGBB

  bool plain() const { return *this == CellFormat{}; }
  auto operator<=>(const CellFormat&) const = default;
};

struct Cell {
  std::string text;
  CellFormat format;
};

// Consecutive sheet rows from `firstRow` (counted from 0), each holding its cells from the
// first column on. A row without cells stays empty.
struct SheetBlock {
  long firstRow = 0;
  std::vector<std::vector<Cell>> rows;
};

struct SheetSize {
  long rows = 0;
  long columns = 0;
};

class SpreadsheetDocument {
 public:
  virtual ~SpreadsheetDocument() = default;

  virtual SheetSize size() const = 0;  // how many rows and columns the first sheet has
  virtual void setSheetName(const std::string& name) = 0;
  virtual void setSheetFont(const std::string& name, double height) = 0;
  virtual void write(const SheetBlock& block) = 0;
  // Columns from the first, each `points` wide; a column of 0 points keeps its width.
  virtual void setColumnWidths(const std::vector<double>& points) = 0;
  // Printed, the sheet is scaled to one page's width, as many pages long as it takes.
  virtual void fitPageWidth() = 0;
  // In the suite's own format whatever the URL's extension, replacing a file that exists.
  virtual void storeToUrl(const std::string& url) = 0;
  virtual void close() = 0;
};

class Office {
 public:
  virtual ~Office() = default;
  // A new, hidden spreadsheet document, ready at its first sheet.
  virtual std::unique_ptr<SpreadsheetDocument> newHiddenSpreadsheet() = 0;
};

// The program's own office process, shared by every job of the run: started on first use,
// started again when it has died, ended when the program ends. When it could not be started,
// the failure says why (UTF-8).
Result<Office*> programOffice();

// Ends the program's office now, if one runs; the next programOffice() starts a new one.
void endProgramOffice();

}  // namespace folio::office
