#pragma once
// Type is sized in points, the page in millimetres.

namespace folio::engine {

inline constexpr double kMillimetresPerPoint = 25.4 / 72;

// Of the font size: the width of every Courier glyph, the cell of a monospaced report line.
inline constexpr double kCourierAdvance = 0.6;

}  // namespace folio::engine
