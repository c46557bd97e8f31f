#pragma once
#include <string>
#include <string_view>

namespace folio::platform {

// One line on stderr, "folioprn: <text>", the Windows-1252 text converted to UTF-8 and made
// one line (oneLine below).
void diagnostic(std::string_view cp1252Text);

// A UTF-8 text as one line a log can hold: every run of CR and LF (a box text's line breaks)
// becomes one blank, a tab a blank, and any other control character, C1 ones included, "?".
std::string oneLine(std::string_view utf8);

}  // namespace folio::platform
