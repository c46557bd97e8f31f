/*
 * Assembles each log line in memory, then writes and flushes it at once.
 */
#include "cups/cups_log.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/diagnostics.h"

namespace folio::cups {
namespace {

// Indexed by the value of LogLevel, so the order must match its enumerators.
constexpr std::array<std::string_view, 4> kPrefixes = {"DEBUG: ", "INFO: ", "WARNING: ", "ERROR: "};

}  // namespace

void log(LogLevel level, std::string_view utf8Text) {
  std::string line(kPrefixes[static_cast<size_t>(level)]);
  line += platform::oneLine(utf8Text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace folio::cups
