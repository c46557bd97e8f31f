/*
 * Works out how far a row past the paper's bottom edge moves up, and adds that to the shift
 * place() takes off later rows of the same report page.
 */
#include "engine/backends/printers/continuation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ansi_text.h"
#include "platform/diagnostics.h"

namespace folio::engine {

std::optional<double> ContinuationPages::continuationShift(double top, double below, double row,
                                                           const PaperRows& paper) {
  if (top + below <= paper.height || paper.height <= 0 || paper.rowHeight <= 0) return std::nullopt;
  // Whole pages' worth of rows, so that what lands on the continuation page keeps its row.
  const double rows =
      std::max(1.0, std::floor((paper.height - paper.rowOffset - below) / paper.rowHeight));
  // With height 280, rows 5 apart from 10 and `below` 4, a page holds 53 rows, 265 mm; a top of
  // 300 needs ceil(24 / 265) = 1 page and lands at 35, still on the row grid.
  const double pages = std::ceil((top + below - paper.height) / (rows * paper.rowHeight));
  const double moved = pages * rows * paper.rowHeight;
  shiftMm_ += moved;
  if (!said_) {
    said_ = true;
    platform::diagnostic("la fila " + std::to_string(static_cast<long>(row)) +
                         " no cabe en el papel: desde ella el informe sigue en páginas de "
                         "continuación"_ansi);
  }
  return moved;
}

}  // namespace folio::engine
