#pragma once
// The system's errors in the program's Spanish, from a table of our own: the C library's texts
// follow the locales the machine happens to have generated, and are English without them.
#include <string>

namespace folio::platform {

// In Windows-1252, as the engine, the boxes and the diagnostics take their texts.
std::string errnoText(int error);

// In UTF-8, for what goes to CUPS, libcups' callers and the office process.
std::string errnoTextUtf8(int error);

}  // namespace folio::platform
