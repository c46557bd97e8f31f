#pragma once
#include <string_view>

namespace folio::platform {

// One line on stderr, "folioprn: <text>", the Windows-1252 text converted to UTF-8.
void diagnostic(std::string_view cp1252Text);

}  // namespace folio::platform
