#pragma once
// A bar pattern as the rectangles a page fills: one per bar, however many modules wide it is.
// Every edge is the symbol's origin plus a whole number of modules, worked out once from the
// origin, so that a bar and the space beside it meet at the very same number and no rounding of
// sums splits a wide bar into two with a hairline between them. Free of any toolkit: the PDF
// writer and the desktop printers draw the same rectangles.
#include <cmath>
#include <cstddef>
#include <string_view>

namespace folio::barcode {

// Millimetres from the page's top-left corner.
struct BarRect {
  double top, left, bottom, right;
};

// Where a pattern goes. horizontal: bars are vertical and the symbol runs left to right from
// `left`; otherwise bars lie across and the symbol runs down from `top`. `length` is a bar's
// length, `module` the width of one module.
struct BarLayout {
  double top;
  double left;
  double module;
  double length;
  bool horizontal = true;
};

// The module width a symbol is drawn with: the asked width in whole dots of 1/600 inch, the
// grid that 150, 300, 600 and 1200 dpi printers and scans share, and at least one dot. With
// modules of whole dots every bar of a symbol covers the same whole number of pixels there
// wherever the symbol starts, so a scanner reads it even at 150 dpi, where 0.35 mm is only
// two pixels; the width moves by at most half a dot, 0.021 mm.
constexpr double kDotMillimetres = 25.4 / 600;
// Rounded as a double, so a width no integer holds (a report's 1e30, NaN) is no overflow; NaN
// and anything under a dot take one dot.
inline double moduleOnDotGrid(double millimetres) {
  const double dots = std::floor(millimetres / kDotMillimetres + 0.5);
  return (dots >= 1 ? dots : 1) * kDotMillimetres;
}

// Calls fill(BarRect) once per run of "1" modules of `pattern`, from its first module on.
template <class Fill>
void forEachBar(std::string_view pattern, const BarLayout& at, Fill&& fill) {
  const double origin = at.horizontal ? at.left : at.top;
  const auto edge = [&](std::size_t module) {
    return origin + static_cast<double>(module) * at.module;
  };
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '1') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < pattern.size() && pattern[end] == '1') ++end;
    if (at.horizontal)
      fill(BarRect{at.top, edge(i), at.top + at.length, edge(end)});
    else
      fill(BarRect{edge(i), at.left, edge(end), at.left + at.length});
    i = end;
  }
}

}  // namespace folio::barcode
