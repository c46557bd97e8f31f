#pragma once
// Document names made from a pattern and texts that come from outside (a print job's title, a
// spooled report's file name): "/srv/informes/{title}" with the title filled in as one safe
// file name, so that no title can reach another folder, hide the file or say anything to a
// shell or to the DOS name translation.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folio::platform {

// The text as one file-name component: ASCII letters, digits, "-", "_" and "." kept, every
// other byte (slash, backslash, blank, shell and control characters, non-ASCII) becomes "_",
// as does a leading "."; at most 100 bytes. `fallback` when the text is empty.
std::string safeNameComponent(std::string_view text, std::string_view fallback);

// The same for a text that becomes a document's name: its full stops become "_" as well, since
// a document's name is cut at its first one (FACT.01 and FACT.02 stay apart).
std::string safeDocumentComponent(std::string_view text, std::string_view fallback);

// The n-th name a document that never replaces another tries: `name.ext` for 1, then
// `name (2).ext`, `name (3).ext` ... (the extension is what follows the last component's last
// full stop).
std::string numberedName(std::string_view path, unsigned n);

// The pattern with each "{name}" of `values` replaced by its value (already made safe by the
// caller); anything else, other braces included, stays as written.
std::string fillPattern(std::string_view pattern,
                        const std::vector<std::pair<std::string_view, std::string>>& values);

}  // namespace folio::platform
