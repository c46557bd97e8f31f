#pragma once
// What a user asks of the program itself rather than of a report: --help and --version.
#include <optional>
#include <string_view>

namespace folio::app {

// Before Qt sees the command line: when the first argument is "--help" or "--version" (no report
// file is named so), writes the answer to stdout and gives the exit status 0; nullopt otherwise.
std::optional<int> answerAboutProgram(int argc, char** argv);

// The menu entry's command line: choose the report and its width in a window, then print it
// on the default output with a preview.
inline constexpr std::string_view kChooseReport = "--elegir";

}  // namespace folio::app
