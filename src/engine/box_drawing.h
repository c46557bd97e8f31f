#pragma once
// The line-drawing face of /NOANSI, made by the program: the single and double box-drawing
// characters, the blocks and the shades of a DOS code page as the rectangles that fill their
// character cell. Lines run to the cell's edges, so the cells of neighbouring characters and
// rows join into boxes at any size; every other byte is text, through the code page's OEM
// table. Free of any toolkit: the PDF back-end and the desktop printers draw the same shapes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace folio::engine {

// One character cell, in the caller's units (millimetres from the page's top-left corner).
struct BoxCell {
  double top, left, width, height;
};

// The cell of a character of a text line: `advance` wide from `left`, one row high, placed so
// that its middle, where the horizontal lines run, lies at the middle of the text's small
// letters (fontHeight is the font's size in the same units as the rest).
BoxCell boxCellOf(double baseline, double left, double advance, double rowHeight,
                  double fontHeight);

// A rectangle to fill; `ink` is the share of the colour, 1 for lines and blocks, 0.25 to 0.75
// for the shades.
struct BoxShape {
  double top, left, bottom, right;
  double ink;
};

// A colour component `c` with `ink` of it, the rest white: how a shape of a share below 1 is
// filled.
constexpr unsigned char inked(unsigned char c, double ink) {
  return static_cast<unsigned char>(255 - ink * (255 - c) + 0.5);
}

struct BoxShapes {
  std::array<BoxShape, 8> shapes;
  int count = 0;
  const BoxShape* begin() const { return shapes.data(); }
  const BoxShape* end() const { return shapes.data() + count; }
};

// Whether `byte` is drawn rather than written in `page`.
bool isBoxCharacter(unsigned char byte, platform::OemCodePage page);

// The shapes of a drawn byte in its cell; none for a byte that is not drawn.
BoxShapes boxShapes(unsigned char byte, platform::OemCodePage page, const BoxCell& cell);

// A line of OEM text as a drawing output sees it: text(column, ansiRun) for every run of bytes
// between drawn ones, converted through the OEM table, and box(column, byte) for every drawn
// byte; columns count characters from 0. Returns false, having called nothing, when the line
// holds no drawn byte, so that the caller prints it whole as it would any other line.
class BoxLine {
 public:
  explicit BoxLine(platform::OemCodePage page);

  template <class Text, class Box>
  bool split(std::string_view oem, Text&& text, Box&& box) {
    std::size_t first = firstDrawn(oem);
    if (first == std::string_view::npos) return false;
    std::size_t run = 0;
    for (std::size_t i = first; i < oem.size(); ++i) {
      const auto byte = static_cast<unsigned char>(oem[i]);
      if (!drawn_[byte]) continue;
      if (i > run) text(run, convert(oem.substr(run, i - run)));
      box(i, byte);
      run = i + 1;
    }
    if (run < oem.size()) text(run, convert(oem.substr(run)));
    return true;
  }

  platform::OemCodePage page() const { return page_; }

  // `oem` through the code page's OEM table, in a buffer kept from line to line; valid until
  // the next call.
  std::string_view convert(std::string_view oem);

 private:
  std::size_t firstDrawn(std::string_view oem) const;

  platform::OemCodePage page_;
  std::array<bool, 256> drawn_{};
  std::string converted_;
};

}  // namespace folio::engine
