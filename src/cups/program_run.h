#pragma once
// The program run once for a job: no shell, the job's bytes as its standard input, its stdout
// and stderr lines collected, SIGTERM (a job cancelled in CUPS) passed on to it.
#include <string>
#include <vector>

namespace folio::cups {

struct ProgramOutcome {
  bool started = false;
  int status = -1;                 // exit status, or 128 + signal
  std::vector<std::string> lines;  // what it said, at most a few hundred lines
  std::string error;               // why it did not start
};

ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args,
                          int stdinFd);

}  // namespace folio::cups
