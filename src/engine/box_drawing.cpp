#include "engine/box_drawing.h"

#include <algorithm>
#include <cstring>

namespace folio::engine {
namespace {

enum class Stroke : std::uint8_t { None, Single, Double };
enum class Fill : std::uint8_t {
  None,
  Full,
  Lower,
  Upper,
  Left,
  Right,
  Square,
  Light,
  Medium,
  Dark
};

// A drawn character: its four arms from the cell's middle, or a fill.
struct Glyph {
  Stroke left = Stroke::None, right = Stroke::None, up = Stroke::None, down = Stroke::None;
  Fill fill = Fill::None;
};

// Arms written as four letters, left right up down: "-" none, "s" single, "d" double.
constexpr Glyph arms(const char (&lrud)[5]) {
  auto stroke = [](char c) {
    return c == 's' ? Stroke::Single : c == 'd' ? Stroke::Double : Stroke::None;
  };
  return {stroke(lrud[0]), stroke(lrud[1]), stroke(lrud[2]), stroke(lrud[3]), Fill::None};
}
constexpr Glyph filled(Fill fill) { return {.fill = fill}; }

// Code page 437 from 0xB0 to 0xDF: shades, lines, blocks.
constexpr std::array<Glyph, 48> kCp437Boxes{{
    filled(Fill::Light), filled(Fill::Medium), filled(Fill::Dark),
    arms("--ss"),  // B3 │
    arms("s-ss"),  // B4 ┤
    arms("d-ss"),  // B5 ╡
    arms("s-dd"),  // B6 ╢
    arms("s--d"),  // B7 ╖
    arms("d--s"),  // B8 ╕
    arms("d-dd"),  // B9 ╣
    arms("--dd"),  // BA ║
    arms("d--d"),  // BB ╗
    arms("d-d-"),  // BC ╝
    arms("s-d-"),  // BD ╜
    arms("d-s-"),  // BE ╛
    arms("s--s"),  // BF ┐
    arms("-ss-"),  // C0 └
    arms("sss-"),  // C1 ┴
    arms("ss-s"),  // C2 ┬
    arms("-sss"),  // C3 ├
    arms("ss--"),  // C4 ─
    arms("ssss"),  // C5 ┼
    arms("-dss"),  // C6 ╞
    arms("-sdd"),  // C7 ╟
    arms("-dd-"),  // C8 ╚
    arms("-d-d"),  // C9 ╔
    arms("ddd-"),  // CA ╩
    arms("dd-d"),  // CB ╦
    arms("-ddd"),  // CC ╠
    arms("dd--"),  // CD ═
    arms("dddd"),  // CE ╬
    arms("dds-"),  // CF ╧
    arms("ssd-"),  // D0 ╨
    arms("dd-s"),  // D1 ╤
    arms("ss-d"),  // D2 ╥
    arms("-sd-"),  // D3 ╙
    arms("-ds-"),  // D4 ╘
    arms("-d-s"),  // D5 ╒
    arms("-s-d"),  // D6 ╓
    arms("ssdd"),  // D7 ╫
    arms("ddss"),  // D8 ╪
    arms("s-s-"),  // D9 ┘
    arms("-s-s"),  // DA ┌
    filled(Fill::Full),  filled(Fill::Lower),  filled(Fill::Left),
    filled(Fill::Right), filled(Fill::Upper),
}};
constexpr unsigned char kFirstBox = 0xB0;
constexpr unsigned char kSquare = 0xFE;  // ■ in both code pages

// Code page 850 keeps 437's shapes where it kept its characters; the rest hold letters.
constexpr bool inCp850(unsigned char byte) {
  return (byte >= 0xB0 && byte <= 0xB4) || (byte >= 0xB9 && byte <= 0xBC) ||
         (byte >= 0xBF && byte <= 0xC5) || (byte >= 0xC8 && byte <= 0xCE) ||
         (byte >= 0xD9 && byte <= 0xDC) || byte == 0xDF || byte == kSquare;
}

constexpr std::array<Glyph, 256> glyphTable(platform::OemCodePage page) {
  std::array<Glyph, 256> table{};
  for (unsigned byte = kFirstBox; byte < kFirstBox + kCp437Boxes.size(); ++byte)
    if (page == platform::OemCodePage::Cp437 || inCp850(static_cast<unsigned char>(byte)))
      table[byte] = kCp437Boxes[byte - kFirstBox];
  table[kSquare] = filled(Fill::Square);
  return table;
}
constexpr auto kCp437Glyphs = glyphTable(platform::OemCodePage::Cp437);
constexpr auto kCp850Glyphs = glyphTable(platform::OemCodePage::Cp850);

const Glyph& glyphOf(unsigned char byte, platform::OemCodePage page) {
  return (page == platform::OemCodePage::Cp437 ? kCp437Glyphs : kCp850Glyphs)[byte];
}

constexpr bool drawn(const Glyph& glyph) {
  return glyph.fill != Fill::None || glyph.left != Stroke::None || glyph.right != Stroke::None ||
         glyph.up != Stroke::None || glyph.down != Stroke::None;
}

// How far a line of an arm reaches past the cell's middle, seen from the arm's side: 0 stops at
// the middle, a negative distance goes beyond it. `same` is the perpendicular arm on the line's
// own side and `other` the one on the far side (a single line in the middle has the two
// perpendicular arms as both), `opposite` the arm straight across. `half` is half a line's
// width, `gap` the distance of a double line's two strokes from the middle.
double reach(Stroke line, Stroke same, Stroke other, Stroke opposite, double gap, double half) {
  if (line == Stroke::Single) {
    if (opposite != Stroke::None) return -half;  // straight through
    if (same == Stroke::Double && other == Stroke::Double) return gap;
    if (same == Stroke::Double || other == Stroke::Double) return -gap - half;
    return same != Stroke::None || other != Stroke::None ? -half : 0;
  }
  if (same == Stroke::Double) return gap - half;  // an inner corner
  if (same == Stroke::Single || opposite != Stroke::None) return -half;
  if (other == Stroke::Double) return -gap - half;  // an outer corner
  return other == Stroke::Single ? -half : 0;
}

class ShapeMaker {
 public:
  explicit ShapeMaker(const BoxCell& cell)
      : cell_(cell),
        cx_(cell.left + cell.width / 2),
        cy_(cell.top + cell.height / 2),
        half_(cell.width / 16),  // lines an eighth of the cell wide
        gap_(cell.width / 5) {}

  void add(double top, double left, double bottom, double right, double ink = 1) {
    shapes_.shapes[shapes_.count++] = {top, left, bottom, right, ink};
  }

  // The lines of one arm: left or up for dir -1, right or down for +1. An arm across (left or
  // right) runs along x and is flanked by the up and down arms; one down the cell the other way.
  void arm(Stroke stroke, bool across, int dir, const Glyph& g) {
    if (stroke == Stroke::None) return;
    const Stroke opposite = across ? (dir < 0 ? g.right : g.left) : (dir < 0 ? g.down : g.up);
    const Stroke before = across ? g.up : g.left, after = across ? g.down : g.right;
    const double centre = across ? cx_ : cy_, middle = across ? cy_ : cx_;
    const double start = across ? cell_.left : cell_.top;
    const double edge =
        dir < 0 ? start - bleed() : start + (across ? cell_.width : cell_.height) + bleed();
    for (int sign : offsets(stroke)) {
      const Stroke same = stroke == Stroke::Single || sign < 0 ? before : after;
      const Stroke other = stroke == Stroke::Single || sign < 0 ? after : before;
      const double inner = centre + dir * reach(stroke, same, other, opposite, gap_, half_);
      const double from = std::min(edge, inner), to = std::max(edge, inner);
      const double line = middle + sign * gap_;
      if (across)
        add(line - half_, from, line + half_, to);
      else
        add(from, line - half_, to, line + half_);
    }
  }

  void fill(Fill fill) {
    const double top = cell_.top, left = cell_.left;
    const double bottom = top + cell_.height, right = left + cell_.width;
    switch (fill) {
      case Fill::None: break;
      case Fill::Full: add(top, left, bottom, right); break;
      case Fill::Lower: add(cy_, left, bottom, right); break;
      case Fill::Upper: add(top, left, cy_, right); break;
      case Fill::Left: add(top, left, bottom, cx_); break;
      case Fill::Right: add(top, cx_, bottom, right); break;
      case Fill::Square: {
        const double side = cell_.width * 0.3;
        add(cy_ - side, cx_ - side, cy_ + side, cx_ + side);
        break;
      }
      case Fill::Light: add(top, left, bottom, right, 0.25); break;
      case Fill::Medium: add(top, left, bottom, right, 0.5); break;
      case Fill::Dark: add(top, left, bottom, right, 0.75); break;
    }
  }

  BoxShapes shapes() const { return shapes_; }

 private:
  // Lines reach a little into the neighbouring cell, so that a reader's smoothing of the
  // shared edge leaves no seam between the cells of one line.
  double bleed() const { return half_ / 2; }

  // The strokes' offsets from the middle, in gaps: one in the middle, or one on each side.
  struct Offsets {
    std::array<int, 2> values;
    int count;
    const int* begin() const { return values.data(); }
    const int* end() const { return values.data() + count; }
  };
  static Offsets offsets(Stroke stroke) {
    return stroke == Stroke::Double ? Offsets{{-1, 1}, 2} : Offsets{{0, 0}, 1};
  }

  BoxCell cell_;
  double cx_, cy_, half_, gap_;
  BoxShapes shapes_;
};

}  // namespace

BoxCell boxCellOf(double baseline, double left, double advance, double rowHeight,
                  double fontHeight) {
  // Small letters reach about half the font size above the baseline; their middle is a
  // quarter of it.
  const double middle = baseline - fontHeight / 4;
  return {middle - rowHeight / 2, left, advance, rowHeight};
}

bool isBoxCharacter(unsigned char byte, platform::OemCodePage page) {
  return drawn(glyphOf(byte, page));
}

BoxShapes boxShapes(unsigned char byte, platform::OemCodePage page, const BoxCell& cell) {
  const Glyph& glyph = glyphOf(byte, page);
  ShapeMaker maker(cell);
  maker.fill(glyph.fill);
  maker.arm(glyph.left, true, -1, glyph);
  maker.arm(glyph.right, true, 1, glyph);
  maker.arm(glyph.up, false, -1, glyph);
  maker.arm(glyph.down, false, 1, glyph);
  return maker.shapes();
}

BoxLine::BoxLine(platform::OemCodePage page) : page_(page) {
  for (unsigned byte = 0; byte < 256; ++byte)
    drawn_[byte] = isBoxCharacter(static_cast<unsigned char>(byte), page);
}

std::size_t BoxLine::firstDrawn(std::string_view oem) const {
  // Every drawn byte has its high bit set: eight plain ASCII bytes go by at once.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t i = 0;
  for (std::uint64_t word; oem.size() - i >= sizeof word; i += sizeof word) {
    std::memcpy(&word, oem.data() + i, sizeof word);
    if (word & kHighBits) break;
  }
  for (; i < oem.size(); ++i)
    if (drawn_[static_cast<unsigned char>(oem[i])]) return i;
  return std::string_view::npos;
}

std::string_view BoxLine::convert(std::string_view oem) {
  converted_.assign(oem);
  platform::oemToAnsiInPlace(converted_, page_);
  return converted_;
}

}  // namespace folio::engine
