#pragma once
// The watcher of the spool folder: each report that arrives there is printed once with the
// spooler's options and then deleted; the settings files (".INI") stay.
//
// Each report it takes is one stderr line (report, output, result), which a service's journal
// keeps; a missing or unreadable folder is said when it goes and when it comes back.
//
// A report is taken only once it is at rest: the same stamp for the quiet period, and no writer
// left where the system can tell. Between passes the watcher sleeps until the folder changes,
// a report's quiet period ends, or the safety scan is due; a folder that does not notify is
// looked at every second. A report that could not be printed or deleted is not printed again
// until it changes, so one bad file neither floods the printer nor is lost.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/version.h"
#include "report/job.h"
#include "spool/spool_folder.h"

namespace folio::spool {

// What the watcher needs of the program; tests stand in for it.
class SpoolHost {
 public:
  virtual ~SpoolHost() = default;

  // Where to look on this pass (the folder may appear, or change case, while the spooler runs).
  virtual std::string spoolFolder() = 0;
  // IMPRIME on the report at path (the file called `name` in the folder) with the spooler's
  // size and options.
  virtual report::ReportOutcome printReport(const std::string& path, const std::string& name) = 0;
  // Where the report called `name` goes (a document file, a printer), for the line said of it.
  virtual std::string outputOf(const std::string& name) = 0;
  virtual void setTooltip(std::string_view cp1252Text) = 0;
  // Processes the pending window messages; false once the program has been released
  // ("Salir", a termination signal).
  virtual bool processMessages() = 0;
  // Waits at most `length`, processing the messages as they come, and returns early when the
  // watched folder changes; false as soon as the program is released.
  virtual bool pause(std::chrono::milliseconds length) = 0;
  // Watches the folder for the pauses to come; whether its changes end a pause. Without that
  // the watcher polls.
  virtual bool watchFolder(const std::string&) { return false; }
  // The clock of the quiet period.
  virtual std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
  // 0, or the errno of the failed deletion.
  virtual int removeReport(const std::string& path) = 0;
};

inline constexpr std::string_view kIdleTooltip = platform::kSpoolerIdleTooltip;
inline constexpr std::string_view kPrintingTooltip = "Imprimiendo... ";
// How long a report must stay unchanged before it is taken.
inline constexpr std::chrono::milliseconds kPollPause{300};
// How often a folder that does not notify is looked at while nothing arrives.
inline constexpr std::chrono::milliseconds kUnnotifiedPoll{1000};
// How often even a notifying folder is looked at, for what a notification missed.
inline constexpr std::chrono::milliseconds kSafetyScan{30000};

class SpoolWatcher {
 public:
  explicit SpoolWatcher(SpoolHost& host) : host_(host) {}

  // Passes over the folder, sleeping between them, until the program is released (Released) or
  // the engine refuses a report (EngineRefused, which ends the spooler).
  report::ReportOutcome run();

  // One pass over the folder; nullopt while the watcher goes on.
  std::optional<report::ReportOutcome> runPass();

 private:
  using Clock = std::chrono::steady_clock;
  enum class FileState {
    Arriving,  // seen with this stamp; taken once it has kept it for the quiet period
    Held,      // at rest but open for writing: its writer's close wakes the folder
    Printed,   // printed but could not be deleted
    Kept,      // could not be read or its output failed; it stays for the user
  };
  struct Seen {
    FileStamp stamp;
    FileState state;
    Clock::time_point since;  // when a pass first saw this stamp
  };

  std::chrono::milliseconds nextPause() const;

  std::optional<report::ReportOutcome> consider(const std::string& folder, const SpoolEntry& entry);
  std::optional<report::ReportOutcome> take(const std::string& folder, const SpoolEntry& entry,
                                            Clock::time_point since);
  void notOpened(const SpoolEntry& entry, const std::string& path, int error);
  std::optional<report::ReportOutcome> print(const std::string& name, const std::string& path,
                                             const std::string& report, const FileStamp& stamp);
  std::string removePrinted(const std::string& name, const std::string& path,
                            const FileStamp& printed);
  void remember(const std::string& name, const FileStamp& stamp, FileState state);
  void noteFolderError(const std::string& folder, int error);

  SpoolHost& host_;
  std::map<std::string, Seen> previous_;  // by name: what the last pass saw
  std::map<std::string, Seen> current_;   // what this pass has seen so far
  int folderError_ = 0;
  bool notified_ = false;   // whether the folder tells of its changes
  Clock::time_point pass_;  // when the last pass began
};

}  // namespace folio::spool
