#pragma once
// The program's own files that are not on PATH: the desktop program and the modules loaded on
// demand. They lie in one folder found from where the running program lies, so that an install
// under any prefix, a staged package and the build folder each find their own, and nothing in
// the environment can swap them for other code.
#include <string>
#include <string_view>

namespace folio::platform {

// The folder of the running program, ending in "/"; "" when it cannot be located.
std::string programFolder();

// The full path of the own file `name`; "" when the running program cannot be located.
std::string ownFile(std::string_view name);

}  // namespace folio::platform
