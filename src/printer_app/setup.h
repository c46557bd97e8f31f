#pragma once
// One printer of the application is one Folioprn set-up: the characters per line, the option
// string and where the documents go. The set-up is kept as the printer's vendor defaults
// (folioprn-width-default, ...), which the web interface and `modify -o` edit; a job takes
// them from the printer only, never from its own attributes, so that no client on the network
// can point a job at another folder, queue or option string.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace folio::printer_app {

enum class Destination { Folder, Queue, Mail };

struct PrinterSetup {
  int width = 80;
  std::string options;  // as the program takes them
  Destination destination = Destination::Folder;
  std::string folder;  // under the spool root, relative; empty: the root itself
  std::string queue;   // the CUPS queue of a Queue destination
};

// The vendor attributes, in the order the web interface shows them.
inline constexpr std::string_view kWidth = "folioprn-width";
inline constexpr std::string_view kOptions = "folioprn-options";
inline constexpr std::string_view kDestination = "folioprn-destination";
inline constexpr std::string_view kFolder = "folioprn-folder";
inline constexpr std::string_view kQueue = "folioprn-queue";
inline constexpr std::array<std::string_view, 5> kVendorNames = {kWidth, kOptions, kDestination,
                                                                 kFolder, kQueue};
inline constexpr std::array<int, 6> kWidths = {80, 96, 120, 140, 160, 180};
inline constexpr std::array<std::string_view, 3> kDestinations = {"folder", "queue", "mail"};

struct SetupError {
  std::string message;  // Spanish, for the job's state message and the log
};

// The set-up from the printer's vendor defaults (name, value), checked: a width of the six, an
// option string that is one job's (no spooler, no dialog), a folder that stays under the spool
// root, a queue name CUPS could have made.
std::variant<PrinterSetup, SetupError> setupFrom(
    const std::vector<std::pair<std::string, std::string>>& vendorDefaults);

// Why `folder` (relative to the spool root) could lead out of it, or nothing.
std::optional<std::string> folderRefusal(std::string_view folder);

}  // namespace folio::printer_app
