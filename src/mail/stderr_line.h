#pragma once
// The mail code keeps its texts in UTF-8; the program's stderr lines take Windows-1252.
#include <string_view>

#include "platform/codepage.h"
#include "platform/diagnostics.h"

namespace folio::mail {

inline void stderrLine(std::string_view utf8) { platform::diagnostic(platform::utf8ToAnsi(utf8)); }

}  // namespace folio::mail
