#include "spool/imprimelote.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "platform/folders.h"
#include "platform/message_pump.h"
#include "report/imprime.h"
#include "spool/report_naming.h"
#include "spool/watcher.h"

namespace folio::spool {
namespace {

// Every spooled report is printed at the size for 80 characters per line.
constexpr double kSpoolFontSize = 12;

// The poll pause is slept in steps this long, with a message pass after each, so that "Salir"
// and a termination signal end the spooler at once rather than after the pause.
constexpr std::chrono::milliseconds kPauseStep{25};

class ProgramHost final : public SpoolHost {
 public:
  ProgramHost(const report::JobVariables& job, Tooltip tooltip)
      : job_(job), tooltip_(std::move(tooltip)), documentPattern_(spoolDocumentPattern()) {}

  std::string spoolFolder() override { return platform::spoolFolder(); }

  report::ReportOutcome printReport(const std::string& path, const std::string& name) override {
    return report::IMPRIME(path, kSpoolFontSize, jobFor(name));
  }

  std::string outputOf(const std::string& name) override { return spool::outputOf(jobFor(name)); }

  void setTooltip(std::string_view cp1252Text) override { tooltip_(cp1252Text); }

  bool processMessages() override { return platform::processPendingMessagesNow(); }

  bool pause(std::chrono::milliseconds length) override {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + length;
    for (;;) {
      if (!platform::processPendingMessagesNow()) return false;
      const auto left = end - Clock::now();
      if (left <= Clock::duration::zero()) return true;
      std::this_thread::sleep_for(std::min<Clock::duration>(left, kPauseStep));
    }
  }

  int removeReport(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  }

 private:
  // The spooler's job, with the report's own document name when the user asked for one.
  report::JobVariables jobFor(const std::string& name) const {
    report::JobVariables job = job_;
    job.reportName = name;  // the report is read through a descriptor of the spooler's own
    if (documentPattern_) job.NOMBREDOC = documentNameFor(*documentPattern_, name);
    return job;
  }

  const report::JobVariables& job_;
  Tooltip tooltip_;
  const std::optional<std::string> documentPattern_;
};

}  // namespace

report::ReportOutcome IMPRIMELOTE(const report::JobVariables& job, Tooltip tooltip) {
  ProgramHost host(job, std::move(tooltip));
  return SpoolWatcher(host).run();
}

}  // namespace folio::spool
