#pragma once
#include <string>

namespace folio::platform {

// Opens a finished document with the program the desktop associates with it: xdg-open FILE,
// started without a shell, waited for. False when xdg-open could not be started or exited
// non-zero; that is the "extension not associated" case of the file back-ends.
bool openWithAssociatedProgram(const std::string& path);

}  // namespace folio::platform
