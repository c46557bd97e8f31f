// The line-drawing face made by the program: which bytes of each code page are drawn, that
// every line reaches the edge of its cell where the neighbouring cell's line begins (so boxes
// join at any size), the corners of double lines, and the split of a report line.
#include "engine/box_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace folio::engine {
namespace {

using platform::OemCodePage;

constexpr double kEps = 1e-9;

bool covered(const BoxShapes& shapes, double y, double x) {
  for (const BoxShape& s : shapes)
    if (s.top <= y && y <= s.bottom && s.left <= x && x <= s.right) return true;
  return false;
}

TEST(BoxDrawing, DrawnBytesFollowTheCodePage) {
  struct Case {
    unsigned char byte;
    bool cp850, cp437;
  } cases[] = {
      {0xC9, true, true},    // ╔ in both
      {0xB3, true, true},    // │
      {0xB0, true, true},    // ░
      {0xDB, true, true},    // █
      {0xFE, true, true},    // ■
      {0xB5, false, true},   // Á in 850, ╡ in 437
      {0xD0, false, true},   // ð / ╨
      {0xDD, false, true},   // the broken bar is a letter of 850; ▌ in 437
      {0xCF, false, true},   // ¤ / ╧
      {0xA4, false, false},  // ñ
      {'+', false, false},  {'|', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isBoxCharacter(c.byte, OemCodePage::Cp850), c.cp850) << int(c.byte);
    EXPECT_EQ(isBoxCharacter(c.byte, OemCodePage::Cp437), c.cp437) << int(c.byte);
  }
}

// The spans a glyph's shapes cover along one edge of its cell: what its neighbour must meet.
std::vector<std::pair<double, double>> edgeSpans(const BoxShapes& shapes, const BoxCell& cell,
                                                 char edge) {
  std::vector<std::pair<double, double>> spans;
  for (const BoxShape& s : shapes) {
    if (s.ink != 1) continue;
    if (edge == 'R' && s.right >= cell.left + cell.width - kEps) spans.push_back({s.top, s.bottom});
    if (edge == 'L' && s.left <= cell.left + kEps) spans.push_back({s.top, s.bottom});
    if (edge == 'D' && s.bottom >= cell.top + cell.height - kEps)
      spans.push_back({s.left, s.right});
    if (edge == 'U' && s.top <= cell.top + kEps) spans.push_back({s.left, s.right});
  }
  std::sort(spans.begin(), spans.end());
  return spans;
}

// Any two box characters side by side or one above the other: where both have a line of the
// same weight (one stroke, or two) at the shared edge, the lines meet, at every table size.
TEST(BoxDrawing, NeighboursMeetAtTheSharedEdge) {
  for (double size : {6.0, 7.0, 8.0, 10.0, 12.0, 14.0}) {
    const double advance = size * 0.6 * 25.4 / 72, row = 4.25531914893617;
    const BoxCell a = boxCellOf(20, 10, advance, row, size * 25.4 / 72);
    const BoxCell right{a.top, a.left + advance, advance, row};
    const BoxCell below{a.top + row, a.left, advance, row};
    for (int first = 0xB3; first <= 0xDA; ++first)
      for (int second = 0xB3; second <= 0xDA; ++second) {
        auto p = static_cast<unsigned char>(first), q = static_cast<unsigned char>(second);
        auto mine = boxShapes(p, OemCodePage::Cp437, a);
        auto across = edgeSpans(mine, a, 'R'),
             next = edgeSpans(boxShapes(q, OemCodePage::Cp437, right), right, 'L');
        if (!across.empty() && across.size() == next.size()) {
          EXPECT_EQ(across, next) << first << " " << second;
        }
        auto down = edgeSpans(mine, a, 'D'),
             under = edgeSpans(boxShapes(q, OemCodePage::Cp437, below), below, 'U');
        if (!down.empty() && down.size() == under.size()) {
          EXPECT_EQ(down, under) << first << " " << second;
        }
      }
  }
}

TEST(BoxDrawing, CornersAndCrossingsOfDoubleLines) {
  const BoxCell cell{0, 0, 5, 10};  // middle at (5, 2.5); strokes 0.625 wide, 1 from the middle
  const double cy = 5, cx = 2.5, gap = 1;
  auto at = [&](unsigned char byte) { return boxShapes(byte, OemCodePage::Cp850, cell); };
  // ╔: the outer corner up and left of the middle is closed, the middle itself open.
  EXPECT_TRUE(covered(at(0xC9), cy - gap, cx - gap));
  EXPECT_TRUE(covered(at(0xC9), cy + gap, cx + gap));
  EXPECT_FALSE(covered(at(0xC9), cy, cx));
  EXPECT_FALSE(covered(at(0xC9), cy - gap, cx - gap - 0.4));  // nothing left of the corner
  // ╬ leaves the four gaps between its strokes open; ┼ and █ fill the middle.
  EXPECT_FALSE(covered(at(0xCE), cy, cx));
  EXPECT_FALSE(covered(at(0xCE), cy - gap, cx));
  EXPECT_TRUE(covered(at(0xC5), cy, cx));
  EXPECT_TRUE(covered(at(0xDB), 0, 0));
  // ═ is two strokes across the whole cell and nothing between them.
  EXPECT_TRUE(covered(at(0xCD), cy - gap, 0) && covered(at(0xCD), cy + gap, 5));
  EXPECT_FALSE(covered(at(0xCD), cy, cx));
  // ▀ is the upper half, ░ the whole cell in a quarter of the ink.
  EXPECT_TRUE(covered(at(0xDF), 1, cx) && !covered(at(0xDF), 9, cx));
  ASSERT_EQ(at(0xB0).count, 1);
  EXPECT_EQ(at(0xB0).shapes[0].ink, 0.25);
  EXPECT_EQ(at('A').count, 0);
}

TEST(BoxDrawing, LineSplitsIntoConvertedTextAndDrawnCells) {
  BoxLine line(OemCodePage::Cp850);
  std::vector<std::string> calls;
  auto text = [&](std::size_t column, std::string_view run) {
    calls.push_back(std::to_string(column) + ":" + std::string(run));
  };
  auto box = [&](std::size_t column, unsigned char byte) {
    calls.push_back(std::to_string(column) + "#" + std::to_string(byte));
  };
  // "║ Se\xA4or ║" with ñ at 0xA4: text in 1252 between the two drawn bars.
  EXPECT_TRUE(line.split("\xBA Se\xA4or \xBA", text, box));
  EXPECT_EQ(calls, (std::vector<std::string>{"0#186", "1: Se\xF1or ", "8#186"}));
  // A line without a drawn byte is left to the caller whole; in 850 "\xB5" is Á.
  calls.clear();
  EXPECT_FALSE(line.split("Jos\x82 \xB5vila, a plain line longer than a word", text, box));
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace folio::engine
