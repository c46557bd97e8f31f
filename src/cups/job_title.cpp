#include "cups/job_title.h"

#include <array>

#include "platform/ascii.h"
#include "platform/name_pattern.h"

namespace folio::cups {
namespace {

constexpr std::array<std::string_view, 3> kReportSuffixes = {".TXT", ".PRN", ".LST"};

}  // namespace

std::string titleComponent(std::string_view title, std::string_view fallback) {
  const size_t dot = title.rfind('.');
  // A title that is nothing but the suffix keeps it, rather than becoming the fallback.
  if (dot != std::string_view::npos && dot > 0) {
    const std::string suffix = platform::upperAscii(title.substr(dot));
    for (std::string_view report : kReportSuffixes)
      if (suffix == report) title = title.substr(0, dot);
  }
  return platform::safeNameComponent(title, fallback);
}

}  // namespace folio::cups
