/*
 * Turns the name typed in a save dialog into real file names by trimming and adding extensions;
 * nothing here touches the disk.
 */
#include "ui/saved_pages.h"

#include <array>

#include "platform/ascii.h"

namespace folio::gui {
namespace {

// The order must match PageFormat, whose value is the index.
constexpr std::array<std::string_view, 2> kExtensions{".pdf", ".png"};  // by PageFormat

std::string_view extensionOf(PageFormat format) { return kExtensions[std::size_t(format)]; }

// The strict size test means a bare ".pdf" has no extension and becomes ".pdf.pdf".
bool endsWithNoCase(std::string_view name, std::string_view ending) {
  return name.size() > ending.size() &&
         platform::upperAscii(name.substr(name.size() - ending.size())) ==
             platform::upperAscii(ending);
}

}  // namespace

std::string savedPagesPath(std::string_view name, PageFormat format) {
  const std::string_view wanted = extensionOf(format);
  if (endsWithNoCase(name, wanted)) return std::string(name);
  // Saving "a.png" as PDF drops ".png" here and gives "a.pdf"; "a.txt" keeps its ending and gives
  // "a.txt.pdf".
  for (std::string_view other : kExtensions)
    if (endsWithNoCase(name, other)) name.remove_suffix(other.size());
  return std::string(name) + std::string(wanted);
}

std::vector<std::string> pngPagePaths(std::string_view path, std::size_t pages) {
  const std::string_view png = extensionOf(PageFormat::Png);
  if (endsWithNoCase(path, png)) path.remove_suffix(png.size());
  std::vector<std::string> paths;
  for (std::size_t page = 1; page <= pages; ++page)
    paths.push_back(std::string(path) + "-" + std::to_string(page) + std::string(png));
  return paths;
}

}  // namespace folio::gui
