#pragma once
// The CUPS backend "folioprn": a queue whose device URI is folioprn:... hands every job to the
// program, run headless on the job's bytes as a report read from standard input, and answers
// the scheduler with the backend exit codes and log lines it understands.
namespace folio::cups {

// The exit codes of CUPS backends (cups/backend.h) that this one gives.
enum class BackendStatus {
  Ok = 0,      // the report was printed or its document written
  Failed = 1,  // the printer's error policy decides (by default the queue stops, the job stays)
  Stop = 4,    // the queue is set up wrongly: every job would fail the same way
  Cancel = 5,  // this job can never be a report (a PDF, an empty job): it goes, the queue runs on
};

// argv as CUPS gives it: device URI, job id, user, title, copies, options[, file]. Without
// arguments, the line that lets lpinfo list the backend.
int backendMain(int argc, char** argv);

}  // namespace folio::cups
