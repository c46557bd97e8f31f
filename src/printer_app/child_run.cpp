/*
 * Starts a program with posix_spawn, gathers what it prints through a pipe and turns its end into
 * a ChildOutcome. runChild() prepares descriptors, signals, arguments and environment, then hands
 * the pipe to collect(), which fills the outcome's lines while watching for cancellation. The
 * child is reaped after its output has ended, and the calling thread blocks until then.
 */
#include "printer_app/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/child_setup.h"
#include "platform/errno_text.h"

namespace folio::printer_app {
namespace {

// Bounds each poll, so that a child that prints nothing can still be cancelled.
constexpr int kPollMilliseconds = 500;

// Reads the child's output until it closes it; a cancelled job's child gets SIGTERM once.
void collect(int fd, pid_t pid, const ChildRun& run, ChildOutcome& outcome) {
  platform::OutputLines lines(outcome.lines);
  bool terminated = false;
  char buffer[4096];
  for (;;) {
    pollfd wait = {fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) break;
    // After SIGTERM the loop goes on reading, so the child's last lines are still collected.
    if (!terminated && run.cancelled && run.cancelled()) {
      ::kill(pid, SIGTERM);
      terminated = true;
    }
    // Zero is a timeout and a negative value an interrupted poll; with no data waiting, read()
    // would block past the next cancellation check.
    if (ready <= 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lines.add(std::string_view(buffer, static_cast<size_t>(n)));
  }
}

}  // namespace

ChildOutcome runChild(const ChildRun& run) {
  ChildOutcome outcome;
  int output[2];
  // Close-on-exec keeps both ends out of children spawned meanwhile by other threads; the dup2
  // copies below do not carry the flag.
  if (::pipe2(output, O_CLOEXEC) != 0) {
    outcome.error = platform::errnoTextUtf8(errno);
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, run.stdinFd, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, output[1], 2);
  // The server's listening sockets and other jobs' files are not the child's business.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!run.workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, run.workingDirectory.c_str());

  // The job threads block the signals the server handles; the child starts with none blocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // An ignored signal stays ignored across exec, so these go back to their default action;
  // otherwise SIGTERM might not end a cancelled child.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGHUP);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> argv = {run.program};
  argv.insert(argv.end(), run.args.begin(), run.args.end());
  std::vector<std::string> env = platform::environmentWith(run.extraEnvironment);
  auto argvPointers = platform::pointersTo(argv);
  auto envPointers = platform::pointersTo(env);

  pid_t pid = -1;
  // posix_spawn returns the error number itself, so errno is not consulted here.
  const int error = ::posix_spawn(&pid, run.program.c_str(), &actions, &attributes,
                                  argvPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(output[1]);
  if (error != 0) {
    ::close(output[0]);
    outcome.error = platform::errnoTextUtf8(error);
    return outcome;
  }
  outcome.started = true;
  // The parent's write end is already closed; left open, read() would never report the end of the
  // output. Reading comes before waitpid because a child blocked on a full pipe would never exit.
  collect(output[0], pid, run, outcome);
  ::close(output[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by SIGTERM (15) gives 143.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

}  // namespace folio::printer_app
