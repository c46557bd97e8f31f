/*
 * Both functions read one table, so each width offered to a user is one the lookup accepts.
 */
#include "app/command_line.h"

#include <array>

namespace folio::app {
namespace {

struct Width {
  std::string_view charactersPerLine;
  double points;
};
constexpr std::array<Width, 6> kWidths = {{
    {"80", 12},
    {"96", 10},
    {"120", 8},
    {"140", 7},
    {"160", 6},
    {"180", 5},
}};

}  // namespace

// Matches by prefix: "1200" gives 8 points, while "12" and an empty text give nullopt.
std::optional<double> fontSizeFor(std::string_view charactersPerLine) {
  for (const auto& width : kWidths)
    if (charactersPerLine.starts_with(width.charactersPerLine)) return width.points;
  return std::nullopt;
}

std::vector<std::string> widthChoices() {
  std::vector<std::string> choices;
  for (const auto& width : kWidths) choices.emplace_back(width.charactersPerLine);
  return choices;
}

}  // namespace folio::app
