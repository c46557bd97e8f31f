#pragma once
// The texts of one page as the line-oriented document back-ends (RTF, CSV) collect them: each
// with the row and column it was sent to, handed back in reading order when the page ends.
#include <string>
#include <string_view>
#include <vector>

#include "engine/tprintbase.h"

namespace folio::engine {

struct CollectedText {
  double row = 0;    // one below the engine's row, in steps of nUnitsLin
  double col = 0;    // as sent, the left margin included
  std::string text;  // the left margin as blanks, then the text
  double size = 0;
  std::string align;
};

class CollectedPage {
 public:
  // Rows count from 1 and go nUnitsLin engine rows at a time (rounded half away from zero); in
  // "MM" units the text loses its outer blanks, since the back-end places it by itself.
  void collect(const TPRINTBASE& engine, double nRow, double nCol, std::string_view cText,
               double nSize, std::string_view cAlign);

  // The page's texts by row, then column; texts sent to the same place keep the order they
  // were sent in, so a line printed over the previous one comes after it. The page is empty
  // afterwards.
  std::vector<CollectedText> take();

 private:
  std::vector<CollectedText> texts_;
};

}  // namespace folio::engine
