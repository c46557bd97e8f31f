#pragma once
// The command line's tables: option string to back-end, characters per line to font size.
#include <optional>
#include <string_view>

namespace folio::app {

// The library name of the first back-end option the string contains; "HBPRINTER" when none.
std::string_view libraryFor(std::string_view options);

// The font size of the first width the text begins with ("800" counts as 80); nullopt when it
// begins with none of 80, 96, 120, 140, 160, 180.
std::optional<double> fontSizeFor(std::string_view charactersPerLine);

}  // namespace folio::app
