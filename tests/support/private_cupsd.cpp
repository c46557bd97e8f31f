/*
 * Runs a private cupsd and stand-alone fake printers for it to print to. PrivateCupsd writes its
 * configuration into a fresh folder, points the environment and libcups at the socket there,
 * starts the daemon and waits until it answers; queue changes then go through the CUPS
 * command-line tools, and stop undoes it all. Each SocketPrinter has a thread that turns
 * connections into entries of a queue shared under a mutex, from which the test takes them. The
 * environment and the libcups server are process-wide settings, so two schedulers at once would
 * compete for them.
 */
#include "support/private_cupsd.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace folio::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kCupsreject = "/usr/sbin/cupsreject";

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

void requireProgram(const char* path, const char* package) {
  if (::access(path, X_OK) != 0)
    fail(std::string(path) + " is missing: the printing tests need the Debian package " +
         package + " (apt-get install -y " + package + ")");
}

std::string tail(const std::string& text, size_t lines) {
  size_t pos = text.size();
  while (lines-- > 0 && pos > 0) pos = text.rfind('\n', pos - 1);
  return pos == std::string::npos || pos == 0 ? text : text.substr(pos + 1);
}

// Connecting is the real test of readiness: the socket's file can exist before anything listens on
// it.
bool acceptsConnections(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// ---- SocketPrinter.

SocketPrinter::SocketPrinter() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the kernel picks a free one and getsockname reads it back; several
  // printers can run side by side.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0)
    fail(std::string("socket printer: ") + std::strerror(errno));
  port_ = ntohs(address.sin_port);
  // Last, because serve uses the listener and the wake pipe from its first step.
  thread_ = std::thread([this] { serve(); });
}

SocketPrinter::~SocketPrinter() {
  // The byte wakes serve from whichever poll it is in. The descriptors may be closed only after
  // the join, as the thread still uses them until then.
  char stop = 0;
  (void)!::write(wake_[1], &stop, 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string SocketPrinter::deviceUri() const {
  // No SNMP: there is no agent on loopback to ask for supply levels.
  return "socket://127.0.0.1:" + std::to_string(port_) + "/?snmp=false";
}

// Takes one connection at a time; further senders wait in the listen backlog. The wake byte is
// never read, so the pipe stays readable and either poll notices it.
void SocketPrinter::serve() {
  for (;;) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0 && errno == EINTR) continue;
    if (waits[1].revents) return;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string job;
    char buffer[65536];
    for (;;) {
      pollfd reads[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(reads, 2, -1) < 0 && errno == EINTR) continue;
      // Stopping in the middle of a job drops the bytes read so far.
      if (reads[1].revents) {
        ::close(connection);
        return;
      }
      ssize_t n = ::read(connection, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      // End of stream and a read error both end the job, and what had arrived by then is recorded,
      // even if it is empty.
      if (n <= 0) break;
      job.append(buffer, static_cast<size_t>(n));
    }
    ::close(connection);  // the backend waits for the printer to close after its last byte
    // The lock is taken only to hand the job over, so a slow sender does not block a test that
    // calls nextJob or idle.
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    arrived_.notify_all();
  }
}

std::optional<std::string> SocketPrinter::nextJob(std::chrono::milliseconds timeout) {
  // The predicate is checked before waiting, so a job that came earlier is returned at once, and a
  // spurious wake-up does not end the wait.
  std::unique_lock lock(mutex_);
  if (!arrived_.wait_for(lock, timeout, [this] { return !jobs_.empty(); })) return std::nullopt;
  std::string job = std::move(jobs_.front());
  jobs_.pop_front();
  return job;
}

bool SocketPrinter::idle(std::chrono::milliseconds quiet) {
  std::unique_lock lock(mutex_);
  // A job already in the queue counts too and gives false at once, so take the expected jobs with
  // nextJob first. The job found stays in the queue.
  return !arrived_.wait_for(lock, quiet, [this] { return !jobs_.empty(); });
}

// ---- PrivateCupsd.

PrivateCupsd::PrivateCupsd(CupsdExtras extras) : extras_(std::move(extras)) {
  // Checked before anything is created, so a missing package leaves nothing to clean up.
  requireProgram(kCupsd, "cups-daemon");
  requireProgram(kLpadmin, "cups-client");
  requireProgram(kCupsreject, "cups-client");
  std::string pattern = "/tmp/folioprn-cupsd-XXXXXX";
  if (!::mkdtemp(pattern.data())) fail(std::string("mkdtemp: ") + std::strerror(errno));
  dir_ = pattern;
  socket_ = file("cups.sock").string();
  try {
    // A constructor that throws gets no destructor call, so the folder has to be removed here.
    writeConfiguration();
  } catch (...) {
    std::filesystem::remove_all(dir_);
    throw;
  }

  // Kept so that stop can tell a variable that was unset from one that had a value.
  if (const char* server = std::getenv("CUPS_SERVER")) previousServer_ = server;
  ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  ::unsetenv("LPDEST");  // both would name a default printer of the user's, not of this server
  ::unsetenv("PRINTER");
  // The variable reaches the tools started as children; this call points the libcups in this
  // process at the same socket.
  cupsSetServer(socket_.c_str());

  std::string base = dir_.string();
  // -f keeps cupsd in the foreground, so the pid returned here is the daemon itself and can be
  // waited for and signalled.
  pid_ = spawnLogged({kCupsd, "-f", "-c", base + "/cupsd.conf", "-s", base + "/cups-files.conf"},
               base + "/log/cupsd.out");
  try {
    waitUntilListening();
  } catch (...) {
    // Here, too, the destructor will not run, and by now there are a process, a folder and changed
    // settings to undo.
    stop();
    throw;
  }
}

PrivateCupsd::~PrivateCupsd() { stop(); }

void PrivateCupsd::write(std::string_view name, const std::string& text) const {
  std::ofstream out(file(name), std::ios::binary);
  out << text;
  // The stream buffers, so a full disk may show only when flushed.
  if (!out.flush()) fail("cannot write " + file(name).string());
}

void PrivateCupsd::writeConfiguration() {
  namespace fs = std::filesystem;
  const fs::path& base = dir_;
  // Run as root (CI), cupsd hands jobs to its backends as user lp, which must reach the spool.
  fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const char* folder : {"spool", "spool/temp", "cache", "state", "log"})
    fs::create_directories(base / folder);
  std::string b = base.string();
  std::string environment;
  for (const auto& [name, value] : extras_.environment)
    environment += "SetEnv " + name + " " + value + "\n";
  // serverBin also creates the folder of links when the test brings backends, so it needs dir_ to
  // exist.
  write("cups-files.conf",
             "ServerRoot " + b + "\nRequestRoot " + b + "/spool\nTempDir " + b +
                 "/spool/temp\nCacheDir " + b + "/cache\nStateDir " + b + "/state\nErrorLog " +
                 b + "/log/error_log\nAccessLog " + b + "/log/access_log\nPageLog " + b +
                 "/log/page_log\nPrintcap " + b + "/printcap\nServerBin " + serverBin() +
                 "\nDataDir /usr/share/cups\nFileDevice No\n" + environment);
  // Only the private socket, no network, no browsing, and no authentication: the test is the
  // only client and administers its own queues.
  write("cupsd.conf", "Listen " + socket_ +
                               "\nBrowsing Off\nBrowseLocalProtocols none\nWebInterface No\n"
                               "DefaultAuthType None\nLogLevel " + extras_.logLevel + "\nJobRetryInterval 1\n"
                               "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                               "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n"
                               "</Policy>\n");
}

// CUPS' own programs, and the test's backends beside CUPS' own, in a folder of links.
std::string PrivateCupsd::serverBin() const {
  namespace fs = std::filesystem;
  const fs::path system = "/usr/lib/cups";
  if (extras_.backends.empty()) return system.string();
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin / "backend");
  for (const char* folder : {"cgi-bin", "daemon", "filter", "monitor", "notifier"})
    if (fs::exists(system / folder)) fs::create_directory_symlink(system / folder, bin / folder);
  // Backends are linked one by one, unlike the folders above, so that the test's programs can sit
  // among them in a real folder.
  for (const auto& entry : fs::directory_iterator(system / "backend"))
    fs::create_symlink(entry.path(), bin / "backend" / entry.path().filename());
  // A scheme that CUPS already has a backend for makes create_symlink throw, because the name is
  // taken.
  for (const auto& [scheme, program] : extras_.backends)
    fs::create_symlink(program, bin / "backend" / scheme);
  return bin.string();
}

std::string PrivateCupsd::finishedJobLog(int id, std::chrono::milliseconds timeout) const {
  // The closing bracket is part of the tag, so job 1 does not pick up the lines of job 12.
  const std::string tag = "[Job " + std::to_string(id) + "] ";
  auto deadline = Clock::now() + timeout;
  std::string lines;
  for (;;) {
    // Each round reads the whole log again, so the lines start afresh or they would be collected
    // twice.
    lines.clear();
    bool finished = false;
    std::istringstream log(errorLog());
    for (std::string line; std::getline(log, line);) {
      if (line.find(tag) == std::string::npos) continue;
      lines += line + "\n";
      // After the backend, the scheduler says how the job ended.
      for (const char* end : {"Job completed.", "Job stopped.", "Job canceled", "Job aborted",
                              "Job held", "Job queued for retry", "Printer stopped"})
        if (line.find(end) != std::string::npos) finished = true;
    }
    // The deadline is tested after a reading, so even a zero timeout returns what the log holds
    // now.
    if (finished || Clock::now() >= deadline) return lines;
    std::this_thread::sleep_for(50ms);
  }
}

void PrivateCupsd::waitUntilListening() {
  auto deadline = Clock::now() + 20s;
  while (Clock::now() < deadline) {
    // A zero timeout makes this a single look. Catching an early exit here reports a bad
    // configuration at once instead of after 20 s.
    if (auto status = waitForExit(pid_, 0ms)) {
      // The pid has been reaped and may be given to another process, so stop must not signal it.
      pid_ = -1;
      fail("cupsd exited with status " + std::to_string(*status) + ":\n" +
           readFile(file("log/cupsd.out")) + tail(errorLog(), 20));
    }
    if (acceptsConnections(socket_)) return;
    std::this_thread::sleep_for(50ms);
  }
  fail("cupsd did not listen on " + socket_ + " within 20 s:\n" + tail(errorLog(), 20));
}

void PrivateCupsd::run(const std::vector<std::string>& command) {
  // One file serves all commands; spawnLogged truncates it each time, so it holds only the latest
  // output.
  std::string output = file("log/command.out").string();
  pid_t pid = spawnLogged(command, output);
  auto status = waitForExit(pid, 30s);
  if (!status) {
    ::kill(pid, SIGKILL);
    waitForExit(pid, 5s);
  }
  // An empty optional also differs from 0, so a command that timed out counts as failed. The
  // message reads command[1], so a command needs at least one argument.
  if (status != 0)
    fail(command[0] + " " + command[1] + " failed:\n" + readFile(output) + tail(errorLog(), 10));
}

void PrivateCupsd::addQueue(std::string_view name, std::string_view deviceUri) {
  // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
  // lpadmin takes it as a request for encryption.
  run({kLpadmin, "-p", std::string(name), "-E", "-v", std::string(deviceUri)});
}

void PrivateCupsd::setDefault(std::string_view name) { run({kLpadmin, "-d", std::string(name)}); }

void PrivateCupsd::rejectJobs(std::string_view name) { run({kCupsreject, std::string(name)}); }

void PrivateCupsd::stopQueue(std::string_view name) {
  run({"/usr/sbin/cupsdisable", std::string(name)});
}

void PrivateCupsd::removeQueue(std::string_view name) {
  run({kLpadmin, "-x", std::string(name)});
}

std::string PrivateCupsd::errorLog() const { return readFile(file("log/error_log")); }

void PrivateCupsd::stop() {
  // The daemon goes first, as it would otherwise still be writing into the folder being removed.
  if (pid_ > 0) stopProcess(pid_);
  pid_ = -1;
  // Takes the error instead of an exception, which must not leave the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  if (previousServer_)
    ::setenv("CUPS_SERVER", previousServer_->c_str(), 1);
  else
    ::unsetenv("CUPS_SERVER");
  // A null server makes libcups fall back to its default.
  cupsSetServer(nullptr);
}

}  // namespace folio::testing
