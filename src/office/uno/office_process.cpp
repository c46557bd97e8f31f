/*
 * Finds the office program, runs it as a child process and ends it again. officeProgram() picks
 * the binary; start() makes the profile folder and the pipe name, then has spawn() fork and exec.
 * From there running() polls the child and, when it has gone, keeps its wait status in status_,
 * which restartAsked() and howItEnded() read. pid_ is positive only while there is a child still
 * to be reaped. end() stops the child before it removes the profile, and restart() must not follow
 * it, as spawn() needs that folder.
 */
#include "office/uno/office_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "office/file_url.h"
#include "platform/errno_text.h"
#include "platform/folders.h"
#include "platform/temp_file.h"

extern char** environ;

namespace folio::office {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDebianOffice = "/usr/lib/libreoffice/program/soffice";
constexpr std::string_view kProfilePrefix = "folioprn-office-";
constexpr int kRestartRequested = 81;  // the office's exit status for "start me again"
constexpr auto kGraceAfterTerm = std::chrono::seconds(5);

bool executable(const fs::path& path) {
  std::error_code ignored;
  // A directory can pass the X_OK test as well, hence the check for a regular file. A path that
  // cannot be examined counts as not executable.
  return fs::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<fs::path> onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (true) {
    const auto end = rest.find(':');
    const std::string_view dir = rest.substr(0, end);
    // An empty entry, as in "/usr/bin::/bin", is skipped and does not stand for the current
    // directory. For "/usr/bin:/bin" the first round tries "/usr/bin", the second, with no colon
    // left, "/bin".
    if (!dir.empty() && executable(fs::path(dir) / name)) return fs::path(dir) / name;
    if (end == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(end + 1);
  }
}

// The office binary itself when `program` is the launcher beside it.
std::string officeBinary(const fs::path& program) {
  std::error_code ignored;
  // Links are resolved first, because the binary lies beside the real launcher: a link to
  // /usr/lib/libreoffice/program/soffice leads to soffice.bin in that folder. When the path cannot
  // be resolved, `program` is used as given.
  const fs::path real = fs::canonical(program, ignored);
  if (real.empty()) return program.string();
  const fs::path binary = real.parent_path() / (real.filename().string() + ".bin");
  return executable(binary) ? binary.string() : real.string();
}

bool waitForExit(pid_t pid, int& status, std::chrono::steady_clock::duration limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // An error other than an interrupted call means there is no child left to wait for, so it
    // counts as ended; `status` is then left as it was.
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

Result<std::string> officeProgram() {
  // A variable set to nothing counts as unset. One that names something unusable is a failure,
  // without falling back to another office.
  if (const char* named = std::getenv("FOLIOPRN_OFFICE"); named && *named) {
    if (executable(named)) return officeBinary(named);
    return fail(std::string("FOLIOPRN_OFFICE names no program that can be run: ") + named);
  }
  if (auto found = onPath("soffice")) return officeBinary(*found);
  if (executable(kDebianOffice)) return officeBinary(kDebianOffice);
  return fail("LibreOffice is not installed (no soffice on PATH nor at " +
              std::string(kDebianOffice) + "): install libreoffice-calc-nogui");
}

OfficeProcess::OfficeProcess(std::string program, std::unique_ptr<platform::PrivateFolder> profile,
                             std::string pipeName)
    : program_(std::move(program)), profile_(std::move(profile)), pipeName_(std::move(pipeName)) {}

OfficeProcess::~OfficeProcess() { end(); }

Result<std::unique_ptr<OfficeProcess>> OfficeProcess::start(const std::string& program) {
  // A profile is tens of megabytes: those of runs killed outright go before a new one is made.
  platform::removeAbandonedFolders(platform::tempFolder(), kProfilePrefix);
  auto profile = std::make_unique<platform::PrivateFolder>(kProfilePrefix);
  if (profile->path().empty())
    return fail("no profile folder in " + platform::tempFolder() + ": " +
                platform::errnoTextUtf8(errno));
  std::string pipe = "folioprn-" + std::to_string(::getpid()) + "-" +
                     std::to_string(platform::randomNumber(999999999));
  // The constructor is private, out of std::make_unique's reach. If spawn() fails, the object's
  // destructor removes the profile.
  std::unique_ptr<OfficeProcess> process(
      new OfficeProcess(program, std::move(profile), std::move(pipe)));
  if (Status spawned = process->spawn(); !spawned) return spawned.failure();
  return process;
}

Status OfficeProcess::spawn() {
  std::vector<std::string> args = {program_,
                                   "-env:UserInstallation=" + fileUrl(profile_->path()),
                                   "--accept=pipe,name=" + pipeName_ + ";urp;",
                                   "--headless",
                                   "--invisible",
                                   "--nologo",
                                   "--nodefault",
                                   "--norestore",
                                   "--nolockcheck"};
  // execve wants arrays of plain pointers ending in null. They point into the strings of `args`,
  // which must not change from here on, and are built before the fork because the child should not
  // allocate memory.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The office's own temporary files go inside the profile, so they go with it even when the
  // office is killed rather than ended.
  const std::string temp = profile_->path() + "/tmp";
  std::error_code ignored;
  fs::create_directories(temp, ignored);
  // Ours goes in and an inherited TMPDIR is left out, so that the office finds one value only.
  std::vector<std::string> env = {"TMPDIR=" + temp};
  for (char** entry = environ; *entry; ++entry)
    if (!std::string_view(*entry).starts_with("TMPDIR=")) env.emplace_back(*entry);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);

  const pid_t pid = ::fork();
  if (pid < 0) {
    // Saved first, since close() may overwrite errno.
    const int error = errno;
    if (devNull >= 0) ::close(devNull);
    return fail(std::string("the office could not be started: ") + platform::errnoTextUtf8(error));
  }
  if (pid == 0) {
    // Only what is safe between fork and exec. Its own process group, so that whatever it
    // starts can be ended with it; killed when we die.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The copies made by dup2 do not inherit close-on-exec, so the office keeps them as its
    // standard streams while the original descriptor closes at exec.
    if (devNull >= 0) {
      ::dup2(devNull, 0);
      ::dup2(devNull, 1);
      ::dup2(devNull, 2);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (devNull >= 0) ::close(devNull);
  pid_ = pid;
  return {};
}

bool OfficeProcess::running() {
  // After the child has been reaped its pid may belong to another process, so it is not asked
  // about again; status_ keeps how it ended.
  if (pid_ < 0) return false;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0 || (done < 0 && errno == EINTR)) return true;
  pid_ = -1;
  status_ = status;
  return false;
}

bool OfficeProcess::restartAsked() const {
  return WIFEXITED(status_) && WEXITSTATUS(status_) == kRestartRequested;
}

Status OfficeProcess::restart() {
  // The profile and pipe name stay the same, so a client trying to connect can go on with the same
  // address.
  status_ = 0;
  return spawn();
}

std::string OfficeProcess::howItEnded() const {
  if (WIFSIGNALED(status_))
    return "the office was ended by signal " + std::to_string(WTERMSIG(status_));
  // The status spawn()'s child exits with when execve fails.
  if (WEXITSTATUS(status_) == 127) return "the office program " + program_ + " could not be run";
  return "the office ended with status " + std::to_string(WEXITSTATUS(status_));
}

void OfficeProcess::end() {
  // The negative pid reaches the whole process group. The child is also signalled by itself, as it
  // may not have got as far as setpgid() yet.
  if (pid_ > 0) {
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);
    if (!waitForExit(pid_, status_, kGraceAfterTerm)) {
      ::kill(-pid_, SIGKILL);
      ::kill(pid_, SIGKILL);
      // Even a killed child has to be waited for, or it stays behind as a zombie.
      waitForExit(pid_, status_, std::chrono::hours(1));
    }
    pid_ = -1;
  }
  profile_.reset();
}

}  // namespace folio::office
