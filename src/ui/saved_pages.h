#pragma once
// Saving a preview's pages: the file a name given in the save dialog becomes for the format
// chosen there, and the files a PNG save writes, one per page.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace folio::gui {

enum class PageFormat { Pdf, Png };

// `name` with the format's extension: added when the name has none of the formats'
// extensions, put in place of the other format's, kept (in its letter case) when it is there.
std::string savedPagesPath(std::string_view name, PageFormat format);

// The PNG files of a save to `path` (a name ending in ".png"), one for each of `pages` pages:
// <name>-1.png, <name>-2.png, ...
std::vector<std::string> pngPagePaths(std::string_view path, std::size_t pages);

}  // namespace folio::gui
