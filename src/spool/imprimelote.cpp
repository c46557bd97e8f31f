#include "spool/imprimelote.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/folders.h"
#include "platform/message_pump.h"
#include "report/imprime.h"
#include "spool/folder_events.h"
#include "spool/report_naming.h"
#include "spool/watcher.h"

namespace folio::spool {
namespace {

// Every spooled report is printed at the size for 80 characters per line.
constexpr double kSpoolFontSize = 12;

// With windows, a pause is slept in steps this long, with a message pass after each, so that
// "Salir" ends the spooler at once rather than after the pause.
constexpr std::chrono::milliseconds kPauseStep{25};

class ProgramHost final : public SpoolHost {
 public:
  ProgramHost(const report::JobVariables& job, Tooltip tooltip)
      : job_(job), tooltip_(std::move(tooltip)), documentPattern_(spoolDocumentPattern()) {}

  std::string spoolFolder() override { return platform::spoolFolder(); }

  report::ReportOutcome printReport(const std::string& path, const std::string& name) override {
    printed_ = {name, jobFor(name)};
    return report::IMPRIME(path, kSpoolFontSize, printed_->second);
  }

  // Said of the report just printed: its document name, stamp included, is the one it got.
  std::string outputOf(const std::string& name) override {
    if (printed_ && printed_->first == name) return spool::outputOf(printed_->second);
    report::JobVariables job = job_;
    if (documentPattern_) job.NOMBREDOC = documentNameFor(*documentPattern_, name);
    return spool::outputOf(job);
  }

  void setTooltip(std::string_view cp1252Text) override { tooltip_(cp1252Text); }

  bool processMessages() override { return platform::processPendingMessagesNow(); }

  // Sleeps on the folder's notifications and, without windows, on the signals' wake-up: no
  // timer runs while nothing happens. A window system's queue is looked at in steps.
  bool pause(std::chrono::milliseconds length) override {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + length;
    for (;;) {
      if (!platform::processPendingMessagesNow()) return false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
      if (left <= std::chrono::milliseconds::zero()) return true;
      const int wake = platform::messageWakeFd();
      const auto step = wake >= 0 ? left : std::min(left, kPauseStep);
      pollfd waits[2] = {{events_.fd(), POLLIN, 0}, {wake, POLLIN, 0}};
      const int ready = ::poll(waits, 2, static_cast<int>(step.count()));
      if (ready > 0 && (waits[0].revents & POLLIN)) {
        events_.drain();
        return platform::processPendingMessagesNow();
      }
    }
  }

  bool watchFolder(const std::string& folder) override { return events_.watch(folder); }

  int removeReport(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  }

 private:
  // The spooler's job, with the report's own document name when the user asked for one. A
  // name under the Documents folder gets its folder made, as a desktop user expects.
  report::JobVariables jobFor(const std::string& name) {
    report::JobVariables job = job_;
    job.reportName = name;  // the report is read through a descriptor of the spooler's own
    if (!documentPattern_) return job;
    NameValues values{stamps_.next(std::time(nullptr)), {}};
    const bool underDocuments = namesDocumentsFolder(*documentPattern_);
    if (underDocuments) values.documents = platform::documentsFolder();
    job.NOMBREDOC = documentNameFor(*documentPattern_, name, values);
    if (underDocuments) {
      std::error_code ignored;  // a folder that cannot be made fails the document, said then
      std::filesystem::create_directories(std::filesystem::path(job.NOMBREDOC).parent_path(),
                                          ignored);
    }
    return job;
  }

  const report::JobVariables& job_;
  Tooltip tooltip_;
  const std::optional<std::string> documentPattern_;
  ReportStamps stamps_;
  std::optional<std::pair<std::string, report::JobVariables>> printed_;  // name, its job
  FolderEvents events_;
};

}  // namespace

report::ReportOutcome IMPRIMELOTE(const report::JobVariables& job, Tooltip tooltip) {
  ProgramHost host(job, std::move(tooltip));
  return SpoolWatcher(host).run();
}

}  // namespace folio::spool
