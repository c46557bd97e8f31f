#pragma once
// The program's version and the titles that carry it. The version is the project's, set once
// in the top CMakeLists.txt and handed to every part as FOLIOPRN_VERSION.
#include <string_view>

#ifndef FOLIOPRN_VERSION
#error "FOLIOPRN_VERSION comes from CMake (folioprn_platform's compile definitions)"
#endif

namespace folio::platform {

inline constexpr std::string_view kVersion = FOLIOPRN_VERSION;

// The job window and the program's own boxes.
inline constexpr std::string_view kProgramTitle = "Folioprn V" FOLIOPRN_VERSION;
// The usage box.
inline constexpr std::string_view kSpoolerTitle = "Ductor NG Spooler V" FOLIOPRN_VERSION;
// The spooler's tray icon while it waits for reports.
inline constexpr std::string_view kSpoolerIdleTooltip =
    "Ductor NG spooler V" FOLIOPRN_VERSION " - Activo";

}  // namespace folio::platform
