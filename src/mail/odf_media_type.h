#pragma once
// An OpenDocument file says its own media type: its first entry, stored uncompressed, is named
// "mimetype" and holds it. The office document of /LOOK9 is a spreadsheet stored as .odt, so
// its extension alone would call it a text.
#include <optional>
#include <string>
#include <string_view>

namespace folio::mail {

// The media type in `zipStart`, the first bytes of a file; nullopt when they are not the start
// of a package with such an entry.
std::optional<std::string> odfMediaType(std::string_view zipStart);

// The same, read from the regular file at `path`.
std::optional<std::string> odfMediaTypeOfFile(const std::string& path);

}  // namespace folio::mail
