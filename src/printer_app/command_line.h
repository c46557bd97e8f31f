#pragma once
// PAPPL's `add` sub-command does not pass a driver's vendor options on to the new printer, so
// `add -o folioprn-width=96 ...` runs as `add` without them followed by `modify` with them,
// to the same printer, which gives the user the one command the other options have.
#include <string>
#include <vector>

namespace folio::printer_app {

struct CommandLine {
  std::vector<std::string> first;  // the command line to run
  std::vector<std::string> then;   // run after it succeeded, or empty
};

CommandLine splitVendorOptions(int argc, char** argv);

// argv for papplMainloop: pointers into `strings`, null-terminated.
std::vector<char*> pointersOf(const std::vector<std::string>& strings);

}  // namespace folio::printer_app
