#pragma once
// How wide a report's text is in a sheet: the advance widths of the Liberation face that stands
// for the cell's font, so that a column can be made to hold its longest text in the program
// that opens the sheet, proportional faces and bold included.
#include <optional>
#include <string_view>

#include "platform/codepage.h"

namespace folio::engine {

struct CellFace {
  std::string_view name;  // Courier New, Arial, Times New Roman; any other as Courier New
  double points = 12;
  bool bold = false;
  bool italic = false;
};

// The width in points of the report's bytes, read in Windows-1252 or with `oem` in that DOS code
// page; control characters take no room.
double textPoints(std::string_view bytes, std::optional<platform::OemCodePage> oem,
                  const CellFace& face);

// The width in points of the face's widest digit: the unit spreadsheets count column widths in,
// for the sheet's own font.
double digitPoints(const CellFace& face);

}  // namespace folio::engine
