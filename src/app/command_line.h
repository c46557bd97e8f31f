#pragma once
// The command line's width table: characters per line to font size. The back-end comes from the
// table of outputs (engine/outputs.h), by the option string (report/job_options.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::app {

// The font size of the first width the text begins with ("800" counts as 80); nullopt when it
// begins with none of 80, 96, 120, 140, 160, 180.
std::optional<double> fontSizeFor(std::string_view charactersPerLine);

// The six widths, 80 first, as a user picks one.
std::vector<std::string> widthChoices();

}  // namespace folio::app
