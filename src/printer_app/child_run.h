#pragma once
// The headless program run once for a job, from one of the printer application's job threads:
// exec'd without a shell, the job's bytes as its standard input, none of the server's other
// descriptors passed on, its output lines kept; the thread only waits, and ends the child with
// SIGTERM when the job is cancelled.
#include <functional>
#include <string>
#include <vector>

namespace folio::printer_app {

struct ChildOutcome {
  bool started = false;
  int status = -1;                 // exit status, or 128 + signal
  std::vector<std::string> lines;  // what it said on stdout and stderr, the first few hundred
  std::string error;               // why it did not start
};

struct ChildRun {
  std::string program;
  std::vector<std::string> args;
  std::vector<std::string> extraEnvironment;  // "NAME=value", added to ours
  int stdinFd = -1;
  std::string workingDirectory;     // empty: ours
  std::function<bool()> cancelled;  // asked about twice a second
};

ChildOutcome runChild(const ChildRun& run);

}  // namespace folio::printer_app
