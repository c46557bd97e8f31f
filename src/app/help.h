#pragma once
// What a user asks of the program itself rather than of a report: --help and --version.
#include <optional>

namespace folio::app {

// Before Qt sees the command line: when the first argument is "--help" or "--version" (no report
// file is named so), writes the answer to stdout and gives the exit status 0; nullopt otherwise.
std::optional<int> answerAboutProgram(int argc, char** argv);

}  // namespace folio::app
