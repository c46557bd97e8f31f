#pragma once
// The rectangle a logo takes on the paper as the PDF places it, which is also where the sheets
// put it: from the box PrintImage was given, rows and columns or millimetres, with the geometry
// PrintImage set.
#include "engine/tprintbase.h"

namespace folio::engine {

struct PaperBox {  // millimetres from the paper's top-left corner
  double top = 0;
  double left = 0;
  double height = 0;
  double width = 0;
};

PaperBox imageBoxOnPaper(const TPRINTBASE& engine, double nRow, double nCol, double nToRow,
                         double nToCol);

}  // namespace folio::engine
