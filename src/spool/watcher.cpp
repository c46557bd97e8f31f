#include "spool/watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/errno_text.h"
#include "spool/writers.h"

namespace folio::spool {
namespace {

using report::ReportOutcome;

class OpenFile {
 public:
  explicit OpenFile(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

// The report is read through the descriptor that was checked, so what is printed is the file
// found at rest, never a link or another file put under its name since. Without /proc the
// name serves, unless it holds a backslash, which the program would read as a folder separator.
std::optional<std::string> pathThrough(const OpenFile& file, const std::string& folder,
                                       const std::string& name) {
  std::string path = "/proc/self/fd/" + std::to_string(file.fd());
  if (::access(path.c_str(), F_OK) == 0) return path;
  if (name.find('\\') != std::string::npos) return std::nullopt;
  return folder + "/" + name;
}

// File names are UTF-8 on this system; tooltips and diagnostics take Windows-1252.
std::string shown(std::string_view name) { return platform::utf8ToAnsi(name); }

}  // namespace

ReportOutcome SpoolWatcher::run() {
  for (;;) {
    if (auto end = runPass()) return *end;
    if (!host_.pause(nextPause())) return ReportOutcome::Released;
  }
}

std::optional<ReportOutcome> SpoolWatcher::runPass() {
  const std::string folder = host_.spoolFolder();
  // Watched before it is listed, so that what changes during the pass ends the pause after it.
  notified_ = host_.watchFolder(folder);
  pass_ = host_.now();
  const SpoolListing listing = listSpoolFolder(folder);
  noteFolderError(folder, listing.error);
  current_.clear();
  for (const SpoolEntry& entry : listing.entries) {
    if (!isIniFile(entry.name)) {
      if (auto end = consider(folder, entry)) return end;
    }
    if (!host_.processMessages()) return ReportOutcome::Released;
  }
  // Names no longer listed are forgotten, so the memory stays as large as the folder.
  previous_.swap(current_);
  return std::nullopt;
}

// Until the first report arriving has been quiet long enough; with nothing arriving, until the
// folder changes (or the safety scan), or the next look at a folder that does not notify.
std::chrono::milliseconds SpoolWatcher::nextPause() const {
  using std::chrono::milliseconds;
  milliseconds pause = notified_ ? kSafetyScan : kUnnotifiedPoll;
  const Clock::time_point now = host_.now();
  for (const auto& [name, seen] : previous_) {
    if (seen.state != FileState::Arriving) continue;
    const auto left = std::chrono::ceil<milliseconds>(seen.since + kPollPause - now);
    pause = std::clamp(left, milliseconds(0), pause);
  }
  return pause;
}

std::optional<ReportOutcome> SpoolWatcher::consider(const std::string& folder,
                                                    const SpoolEntry& entry) {
  auto before = previous_.find(entry.name);
  if (before == previous_.end() || before->second.stamp != entry.stamp) {
    remember(entry.name, entry.stamp, FileState::Arriving);
    return std::nullopt;
  }
  const Seen& seen = before->second;
  const bool quiet = pass_ - seen.since >= kPollPause;
  if (seen.state == FileState::Printed || seen.state == FileState::Kept || !quiet) {
    current_.insert(*before);
    return std::nullopt;
  }
  return take(folder, entry, seen.since);
}

std::optional<ReportOutcome> SpoolWatcher::take(const std::string& folder, const SpoolEntry& entry,
                                                Clock::time_point since) {
  const std::string path = folder + "/" + entry.name;
  OpenFile file(path);
  if (file.fd() < 0) {
    notOpened(entry, path, errno);
    return std::nullopt;
  }
  struct stat info;
  if (::fstat(file.fd(), &info) != 0) return std::nullopt;
  const FileStamp stamp = stampOf(info);
  if (!S_ISREG(info.st_mode) || stamp != entry.stamp) {
    remember(entry.name, stamp, FileState::Arriving);
    return std::nullopt;
  }
  if (writersOf(file.fd()) == Writers::Some) {
    current_.insert_or_assign(entry.name, Seen{stamp, FileState::Held, since});
    return std::nullopt;
  }
  const std::optional<std::string> report = pathThrough(file, folder, entry.name);
  if (!report) {
    platform::diagnostic("no se puede leer " + shown(path) + " sin /proc; queda en la carpeta");
    remember(entry.name, stamp, FileState::Kept);
    return std::nullopt;
  }
  return print(entry.name, path, *report, stamp);
}

// Gone since the listing: nothing to print and nothing lost. A report that may not be read
// would print as an empty page and be deleted unread: it stays, and is said once. Anything else
// (no descriptor left) passes, and the next pass tries again.
void SpoolWatcher::notOpened(const SpoolEntry& entry, const std::string& path, int error) {
  if (error == EACCES || error == EPERM || error == ELOOP) {
    platform::diagnostic("no se puede leer " + shown(path) + ": " + platform::errnoText(error) +
                         "; queda en la carpeta hasta que cambie");
    remember(entry.name, entry.stamp, FileState::Kept);
  } else if (error != ENOENT) {
    remember(entry.name, entry.stamp, FileState::Arriving);
  }
}

// One line per report: what was printed, where to, and what became of the file.
std::optional<ReportOutcome> SpoolWatcher::print(const std::string& name, const std::string& path,
                                                 const std::string& report,
                                                 const FileStamp& stamp) {
  host_.setTooltip(std::string(kPrintingTooltip) + shown(name));
  const ReportOutcome outcome = host_.printReport(report, name);
  const std::string said = shown(path) + " -> " + host_.outputOf(name) + ": ";
  // Released mid-report or refused by the engine: the report stays where it is.
  if (outcome == ReportOutcome::Released) {
    platform::diagnostic(said + "interrumpido; queda en la carpeta");
    return outcome;
  }
  if (outcome == ReportOutcome::EngineRefused) {
    platform::diagnostic(said + "el trabajo no pudo empezar; queda en la carpeta");
    return outcome;
  }
  host_.setTooltip(kIdleTooltip);

  if (outcome == ReportOutcome::OutputFailed) {
    platform::diagnostic(said + "no se imprimió; queda en la carpeta hasta que cambie"_ansi);
    remember(name, stamp, FileState::Kept);
    return std::nullopt;
  }
  const std::string done =
      outcome == ReportOutcome::MailFailed ? "hecho, pero sin enviar por correo" : "hecho";
  platform::diagnostic(said + done + removePrinted(name, path, stamp));
  return std::nullopt;
}

// What became of the printed file, for the report's line.
std::string SpoolWatcher::removePrinted(const std::string& name, const std::string& path,
                                        const FileStamp& printed) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return "; ya no está en la carpeta"_ansi;
  const FileStamp now = stampOf(info);
  // Written again while it printed: a new report under the same name, printed in its turn.
  if (now != printed) {
    remember(name, now, FileState::Arriving);
    return "; se escribió de nuevo mientras se imprimía y se imprimirá otra vez"_ansi;
  }
  if (int error = host_.removeReport(path)) {
    remember(name, printed, FileState::Printed);
    return std::string("; no se pudo borrar: ") + platform::errnoText(error) +
           "; no se imprimirá de nuevo mientras no cambie"_ansi;
  }
  return "; borrado";
}

// Said when the folder goes (missing or unreadable) and when it comes back, not on every pass.
void SpoolWatcher::noteFolderError(const std::string& folder, int error) {
  if (error == folderError_) return;
  if (error == ENOENT)
    platform::diagnostic("no existe la carpeta " + shown(folder) + "; se sigue mirando");
  else if (error != 0)
    platform::diagnostic("no se puede leer la carpeta " + shown(folder) + ": " +
                         platform::errnoText(error) + "; se sigue mirando");
  else
    platform::diagnostic("la carpeta " + shown(folder) + " vuelve a estar disponible");
  folderError_ = error;
}

void SpoolWatcher::remember(const std::string& name, const FileStamp& stamp, FileState state) {
  current_.insert_or_assign(name, Seen{stamp, state, host_.now()});
}

}  // namespace folio::spool
