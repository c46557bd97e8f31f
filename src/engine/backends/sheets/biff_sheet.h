#pragma once
// The BIFF2 worksheet of the spreadsheet back-end: one text cell per character-column line,
// written without any spreadsheet program.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "io/sink.h"

namespace folio::engine {

// A sheet of this format generation has 16384 rows of 256 cells; readers refuse a row beyond
// them, though the record's row field would number more.
constexpr std::size_t kBiffMaxRows = 16384;
constexpr std::size_t kBiffMaxCellBytes = 255;  // the label's length is one byte
constexpr std::size_t kBiffMaxColumns = 256;    // a long row goes on in the cells to its right
constexpr std::size_t kBiffMaxRowBytes = kBiffMaxCellBytes * kBiffMaxColumns;

// The Windows code page numbers of the texts a sheet can hold, as its CODEPAGE record says them.
enum class BiffCodePage : std::uint16_t { Windows1252 = 1252, Dos437 = 437, Dos850 = 850 };

// The sheet: line i becomes row i, cut into cells of kBiffMaxCellBytes from the first column;
// trailing blanks are left out. Every line must fit in kBiffMaxRowBytes and there must be no
// more than kBiffMaxRows of them. The code page follows the start record, so that readers
// take accented letters for what they are without being told; then the one font (Courier New
// at `points`) and the one cell format every cell names, without which readers find the cells'
// format missing and show an empty sheet, or set the lines in a proportional face.
void writeBiffSheet(std::span<const std::string> lines, io::Sink& sink,
                    BiffCodePage codePage = BiffCodePage::Windows1252, double points = 12);

}  // namespace folio::engine
