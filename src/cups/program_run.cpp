/*
 * Starts a program with its stdout and stderr joined in one pipe, gathers the output until the
 * pipe closes, then waits for the exit status. While the child runs, runningChild lets the SIGTERM
 * handler find it.
 */
#include "cups/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/child_setup.h"
#include "platform/errno_text.h"

namespace folio::cups {
namespace {

// Zero means no child; the handler must not pass it to kill, which would signal the whole process
// group.
volatile sig_atomic_t runningChild = 0;

void passOnTermination(int) {
  if (runningChild > 0) ::kill(static_cast<pid_t>(runningChild), SIGTERM);
}

// Reads until end of file, which comes only once every write end is closed, including the parent's
// own copy.
void collectLines(int fd, ProgramOutcome& outcome) {
  platform::OutputLines lines(outcome.lines);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lines.add(std::string_view(buffer, static_cast<size_t>(n)));
  }
}

}  // namespace

ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args,
                          int stdinFd) {
  ProgramOutcome outcome;
  int output[2];
  // Close-on-exec keeps the original pipe ends out of the child; the dup2 copies on 1 and 2
  // survive.
  if (::pipe2(output, O_CLOEXEC) != 0) {
    outcome.error = platform::errnoTextUtf8(errno);
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, output[1], 2);

  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  // FOLIOPRN_HEADLESS=1: a scheduler has no screen, and every box must reach the log.
  std::vector<std::string> env = platform::environmentWith({"FOLIOPRN_HEADLESS=1"});
  auto argvPointers = platform::pointersTo(argv);
  auto envPointers = platform::pointersTo(env);

  struct sigaction action = {};
  action.sa_handler = &passOnTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);

  pid_t pid = -1;
  // posix_spawn returns its error number directly instead of setting errno.
  int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                            envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (error != 0) {
    ::close(output[0]);
    outcome.error = platform::errnoTextUtf8(error);
    return outcome;
  }
  runningChild = pid;
  outcome.started = true;
  // Output is drained before waiting: a child blocked on a full pipe would never exit.
  collectLines(output[0], outcome);
  ::close(output[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  runningChild = 0;
  // Exit code 3 stays 3, while death by SIGTERM (15) gives 143.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

}  // namespace folio::cups
