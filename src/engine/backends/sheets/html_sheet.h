#pragma once
// The HTML page of the HTML back-end, written into a byte sink: one table row per sheet row and
// one cell per text, with the cell's font, size, weight, slant and alignment as its inline
// style; a picture is placed over the page in its row's first cell, which it is positioned
// from, at its rectangle's offset and size in points. UTF-8, every text escaped.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/backends/sheets/sheet_backend.h"
#include "io/sink.h"

namespace folio::engine {

class HtmlSheet {
 public:
  // Writes the page's head: its title and the sheet's default font.
  HtmlSheet(io::Sink& sink, std::string_view title, const SheetFont& font);

  // Rows count from 1 and come in ascending order; the rows skipped are written empty.
  void row(std::size_t number, std::span<const SheetCell> cells,
           std::span<const PlacedPicture> pictures);

  // Ends the page. The sink is the caller's to finish.
  void end();

 private:
  void appendCell(const SheetCell* cell, std::span<const PlacedPicture> pictures);
  void flush();

  static constexpr std::size_t kBlock = 64 * 1024;
  io::Sink& sink_;
  std::string out_;  // rows on their way to the sink
  std::size_t written_ = 0;
};

}  // namespace folio::engine
