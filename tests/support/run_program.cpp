/*
 * Starts a program with posix_spawn and gathers what it writes until both its output pipes close
 * or the time limit passes. One thread polls stdout and stderr together while a second feeds
 * stdin, so neither side waits forever on a full pipe. The environment is built from the caller's
 * pairs before the spawn, and the exit status is read last.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/child_setup.h"

namespace folio::testing {
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  // A name given twice takes its last value: a test's own setting wins over its fixture's.
  std::vector<std::string> settings;
  for (const auto& [name, value] : extra) {
    // The "=" is part of the prefix, so setting A leaves AB=1 alone; A=1 followed by A=2 leaves
    // only A=2.
    const std::string prefix = name + "=";
    std::erase_if(settings, [&prefix](const std::string& s) { return s.starts_with(prefix); });
    settings.push_back(prefix + value);
  }
  return platform::environmentWith(settings);
}

ProgramResult runProgram(const ProgramRun& run) {
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps the pipe ends themselves out of the program; only the copies dup2 makes on
  // 0, 1 and 2 survive. A stray write end of its own stdin would keep it from ever seeing end of
  // file.
  if (pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC)) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int inPipe[2] = {-1, -1};
  if (run.input) {
    if (pipe2(inPipe, O_CLOEXEC)) throw std::runtime_error("pipe");
    // A program that stops reading early must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  if (!run.workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, run.workingDirectory.c_str());

  std::vector<std::string> argStrings{run.program};
  argStrings.insert(argStrings.end(), run.args.begin(), run.args.end());
  auto envStrings = environmentWith(run.env);
  // The pointers refer into argStrings and envStrings, which must stay unchanged until the spawn.
  auto argv = platform::pointersTo(argStrings);
  auto envp = platform::pointersTo(envStrings);
  pid_t pid;
  int spawned = posix_spawn(&pid, run.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While we held these write ends, read would never report end of file and the loop below would
  // run to the deadline.
  close(outPipe[1]);
  close(errPipe[1]);
  std::thread feeder;
  if (run.input) {
    close(inPipe[0]);
    // The thread owns the write end and a copy of the bytes; closing it is what gives the program
    // end of file.
    feeder = std::thread([fd = inPipe[1], bytes = *run.input] {
      for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      close(fd);
    });
  }
  if (spawned != 0) {
    // The read end is already closed, so the feeder's write fails and the join returns.
    if (feeder.joinable()) feeder.join();
    close(outPipe[0]);
    close(errPipe[0]);
    throw std::runtime_error("cannot start " + run.program + ": " + std::strerror(spawned));
  }

  ProgramResult result;
  auto deadline = std::chrono::steady_clock::now() + run.timeout;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // An interrupted poll is retried with the time left worked out anew.
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe may report only POLLHUP, and the read that follows then returns 0. Poll
      // skips entries whose fd is -1.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  if (feeder.joinable()) feeder.join();
  // A program killed at the deadline gives 128 + 9 = 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::pair<std::string, std::string> withoutLeakCheck() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Ours goes last, after any options already set, so that it wins: "a=1" becomes
  // "a=1:detect_leaks=0".
  return {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"};
}

}  // namespace folio::testing
