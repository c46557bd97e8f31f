/*
 * Gathers the texts of a page as they are sent and hands them back sorted. Row and margin are
 * worked out on collecting, from the engine's settings at that moment.
 */
#include "engine/backends/documents/collected_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/text.h"

namespace folio::engine {
namespace {

// Drops the fraction, so 2.7 gives 2 blanks; a negative margin gives none and never reaches the
// unsigned cast.
std::size_t blankCount(double margin) { return margin >= 1 ? static_cast<std::size_t>(margin) : 0; }

}  // namespace

void CollectedPage::collect(const TPRINTBASE& engine, double nRow, double nCol,
                            std::string_view cText, double nSize, std::string_view cAlign) {
  double row = nRow + 1;
  // With nUnitsLin at 2, engine rows 0 and 1 both become row 1, rows 2 and 3 row 2.
  if (engine.nUnitsLin > 1) row = std::round(row / engine.nUnitsLin);
  const std::string_view text = engine.cUnits == "MM" ? platform::trimBlanks(cText) : cText;

  std::string placed(blankCount(engine.nLMargin), ' ');
  placed += text;
  texts_.push_back({row, nCol, std::move(placed), nSize, std::string(cAlign)});
}

std::vector<CollectedText> CollectedPage::take() {
  auto before = [](const CollectedText& a, const CollectedText& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  };
  // A report sends its lines from the top down, so the page is mostly in order already.
  if (!std::is_sorted(texts_.begin(), texts_.end(), before))
    std::stable_sort(texts_.begin(), texts_.end(), before);
  return std::exchange(texts_, {});
}

}  // namespace folio::engine
