/*
 * Runs the spooler as a child process and observes it from outside: its exit status, its error
 * output, what it writes to a pipe and which files it opens. The waits are bounded by a timeout,
 * so a spooler that hangs gives a failed check instead of a stuck test. PipeRecorder collects on
 * its own thread, behind a mutex, while the test goes on; the other classes work on the caller's
 * thread.
 */
#include "spooler_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/child_setup.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::spool::testing {

using folio::testing::environmentWith;
using folio::platform::pointersTo;

SpoolerProcess::SpoolerProcess(std::vector<std::string> args, const Environment& env,
                               const std::filesystem::path& workingDirectory,
                               std::filesystem::path errFile)
    : errFile_(std::move(errFile)) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions run in the order added, so a relative errFile has already been opened against the
  // caller's folder.
  posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  args.insert(args.begin(), FOLIOPRN_BINARY);
  auto envStrings = environmentWith(env);
  auto argv = pointersTo(args);
  auto envp = pointersTo(envStrings);
  const int spawned =
      posix_spawn(&pid_, FOLIOPRN_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (spawned != 0)
    throw std::runtime_error(std::string("cannot start " FOLIOPRN_BINARY ": ") +
                             std::strerror(spawned));
}

SpoolerProcess::~SpoolerProcess() {
  // A known status means the child has been reaped, and its pid may belong to another process by
  // now.
  if (status_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

std::optional<int> SpoolerProcess::waitForExit(std::chrono::milliseconds timeout) {
  waitUntil(
      [&] {
        if (status_) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        // The status is kept because a child can be reaped only once; later calls answer from it.
        // Death by SIGKILL, signal 9, gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      timeout);
  return status_;
}

std::optional<int> SpoolerProcess::stop(int signal, std::chrono::milliseconds timeout) {
  // A child that has exited but was not reaped still holds its pid, so the signal cannot reach a
  // stranger.
  if (!status_) ::kill(pid_, signal);
  return waitForExit(timeout);
}

std::string SpoolerProcess::err() const { return folio::testing::readFile(errFile_); }

PipeRecorder::PipeRecorder(std::filesystem::path path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0)
    throw std::runtime_error("mkfifo " + path_.string() + ": " + std::strerror(errno));
  // Read and write: the pipe never reports an end while writers come and go.
  fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("open " + path_.string() + ": " + std::strerror(errno));
  // Started last, because the thread uses fd_ at once.
  thread_ = std::thread([this] { read(); });
}

PipeRecorder::~PipeRecorder() {
  stopping_ = true;
  // The thread must be finished before the descriptor it polls is closed.
  thread_.join();
  ::close(fd_);
}

void PipeRecorder::read() {
  char buffer[65536];
  for (;;) {
    pollfd ready{fd_, POLLIN, 0};
    // The 20 ms limit lets the loop notice stopping_ even when nobody writes.
    const int polled = ::poll(&ready, 1, 20);
    ssize_t got = polled > 0 ? ::read(fd_, buffer, sizeof buffer) : 0;
    if (got > 0) {
      std::lock_guard lock(mutex_);
      bytes_.append(buffer, static_cast<size_t>(got));
      continue;
    }
    // Drained: stop only now, so that nothing written before the end is missed.
    if (stopping_) return;
  }
}

std::string PipeRecorder::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

OpenWatch::OpenWatch(const std::filesystem::path& folder)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_WRITE) < 0)
    throw std::runtime_error("inotify on " + folder.string() + ": " + std::strerror(errno));
}

OpenWatch::~OpenWatch() { ::close(fd_); }

// The kernel queues events from construction on, so an opening that came before this call still
// counts. Create the watch before the action it is to see.
bool OpenWatch::waitFor(const std::string& name, std::chrono::milliseconds timeout) {
  return waitForEvent(
      [&](std::uint32_t mask, std::string_view file) { return (mask & IN_OPEN) && file == name; },
      timeout);
}

// Openings before the first close after writing are ignored: open, close, open matches at the
// third event. The state starts afresh with each call.
bool OpenWatch::waitForReopening(std::string_view suffix, std::chrono::milliseconds timeout) {
  bool written = false;
  return waitForEvent(
      [&](std::uint32_t mask, std::string_view file) {
        if (!file.ends_with(suffix)) return false;
        if (mask & IN_CLOSE_WRITE) written = true;
        return written && (mask & IN_OPEN) != 0;
      },
      timeout);
}

bool OpenWatch::waitForEvent(const std::function<bool(std::uint32_t, std::string_view)>& match,
                             std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The events are read in place through a cast pointer, so the buffer needs their alignment.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which alone decides when
    // to give up.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // An event without a name concerns the folder itself.
      if (event->len > 0 && match(event->mask, event->name)) return true;
      // Events vary in size: len counts the name with its padding, so the next header starts right
      // after it.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // One last look after the deadline, for a condition that came true during the sleep; even a
    // zero timeout asks at least once.
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace folio::spool::testing
