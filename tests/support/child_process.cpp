/*
 * Starts child processes with fork and exec, polls for their end and finds a running child by
 * scanning /proc. The pid from spawnLogged goes to waitForExit or stopProcess, and the caller owes
 * it one of them, since an ended child stays a zombie until waitpid collects it. No state is kept
 * between calls.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace folio::testing {

using Clock = std::chrono::steady_clock;

pid_t spawnLogged(const std::vector<std::string>& argv, const std::string& output) {
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // execv needs a null entry at the end; the other pointers borrow from argv.
  args.push_back(nullptr);
  int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) throw std::runtime_error("cannot create " + output + ": " + std::strerror(errno));
  pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out);
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  return pid;
}

std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    // A death by signal is folded into the same number the way shells do it: SIGKILL, 9, gives
    // 137.
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Nothing to collect, for example because the pid was already reaped.
    if (done < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void stopProcess(pid_t pid, std::chrono::milliseconds grace) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (waitForExit(pid, grace)) return;
  ::kill(pid, SIGKILL);
  waitForExit(pid, std::chrono::seconds(5));
}

pid_t childNamed(pid_t parent, std::string_view command) {
  // stat puts the name in parentheses, so soffice.bin is sought as (soffice.bin).
  const std::string wanted = "(" + std::string(command) + ")";
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, comm, state;
    pid_t ppid = 0;
    if (stat >> pid >> comm >> state >> ppid && ppid == parent && comm == wanted)
      return std::stoi(pid);
  }
  return -1;
}

}  // namespace folio::testing
