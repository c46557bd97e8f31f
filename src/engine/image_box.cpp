#include "engine/image_box.h"

namespace folio::engine {

PaperBox imageBoxOnPaper(const TPRINTBASE& engine, double nRow, double nCol, double nToRow,
                         double nToCol) {
  const double height = nToRow - nRow, width = nToCol - nCol;
  if (engine.cUnits == "MM") return {nRow, nCol, height, width};
  // A little shorter than the rows it spans, and nhFij 1.3 times rather than the texts' twice.
  const double rows = engine.nmVer * 0.98, shift = engine.nhFij * 1.3;
  return {nRow * rows + engine.nvFij, nCol * engine.nmHor + shift, height * rows + engine.nvFij,
          width * engine.nmHor + shift};
}

}  // namespace folio::engine
