#include "app/command_line.h"

#include <array>

#include "report/options.h"

namespace folio::app {
namespace {

struct BackendOption {
  std::string_view option;
  std::string_view library;
};
// Tested in this order; the first one present wins. There is no /LOOK1.
constexpr std::array<BackendOption, 10> kBackendOptions = {{
    {"/LOOK2", "MINIPRINT"},
    {"/LOOK3", "DOSPRINT"},
    {"/LOOK4", "EXCELPRINT"},
    {"/LOOK5", "RTFPRINT"},
    {"/LOOK6", "CSVPRINT"},
    {"/LOOK7", "HTMLPRINT"},
    {"/LOOK8", "PDFPRINT"},
    {"/LOOK9", "CALCPRINT"},
    {"/LOOKA", "RAWPRINT"},
    {"/LOOKB", "SPREADSHEETPRINT"},
}};

struct Width {
  std::string_view charactersPerLine;
  double points;
};
constexpr std::array<Width, 6> kWidths = {{
    {"80", 12}, {"96", 10}, {"120", 8}, {"140", 7}, {"160", 6}, {"180", 5},
}};

}  // namespace

std::string_view libraryFor(std::string_view options) {
  for (const auto& entry : kBackendOptions)
    if (report::hasOption(options, entry.option)) return entry.library;
  return "HBPRINTER";
}

std::optional<double> fontSizeFor(std::string_view charactersPerLine) {
  for (const auto& width : kWidths)
    if (charactersPerLine.starts_with(width.charactersPerLine)) return width.points;
  return std::nullopt;
}

}  // namespace folio::app
