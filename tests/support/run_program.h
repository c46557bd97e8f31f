#pragma once
// Runs a program as a user would, without a shell: arguments as given, extra environment
// settings, stdin /dev/null or the bytes given through a pipe, stdout and stderr captured,
// killed after a time limit.
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace folio::testing {

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal
  bool timedOut = false;
  std::string out;
  std::string err;
};

struct ProgramRun {
  std::string program;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;  // added to (or replacing) ours
  std::string workingDirectory;                          // empty: ours
  std::chrono::milliseconds timeout{60000};
  std::optional<std::string> input;  // piped to stdin; nullopt: stdin is /dev/null
};

ProgramResult runProgram(const ProgramRun& run);

// The setting that keeps the sanitizer build's leak checker out of a program (ours with
// detect_leaks=0 added). Where a test needs it, it says why: the checker cannot run under
// ptrace, and its stop-the-world tracer may crash while the office's UNO threads end at exit,
// failing a run for nothing of ours (the office client's leaks are checked in process).
std::pair<std::string, std::string> withoutLeakCheck();

// Our environment with `extra` added or replaced, as "NAME=value" entries (the pointer array
// posix_spawn takes is platform::pointersTo's).
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& extra);

}  // namespace folio::testing
