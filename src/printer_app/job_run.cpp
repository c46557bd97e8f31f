#include "printer_app/job_run.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/errno_text.h"
#include "platform/fd.h"
#include "platform/name_pattern.h"
#include "platform/own_files.h"
#include "printer_app/child_run.h"
#include "printer_app/documents.h"
#include "printer_app/mail_setup.h"
#include "printer_app/setup.h"

namespace folio::printer_app {
namespace {

struct ProgramAnswer {
  int status;
  bool done;
  pappl_jreason_t reasons;
  const char* text;
};
// The program's exit statuses as the job's outcome.
constexpr std::array<ProgramAnswer, 6> kAnswers = {{
    {0, true, PAPPL_JREASON_JOB_COMPLETED_SUCCESSFULLY, "hecho"},
    {1, false, PAPPL_JREASON_ABORTED_BY_SYSTEM, "el ancho de la impresora no vale"},
    {2, false, PAPPL_JREASON_ABORTED_BY_SYSTEM, "el informe no se encontr\u00f3"},
    {3, false, PAPPL_JREASON_ABORTED_BY_SYSTEM,
     "el trabajo no pudo empezar (impresora, puerto o salida de la impresora)"},
    {4, false, PAPPL_JREASON_JOB_COMPLETED_WITH_ERRORS, "la salida no se pudo escribir o enviar"},
    {5, true, PAPPL_JREASON_JOB_COMPLETED_WITH_WARNINGS,
     "el documento se hizo, pero el correo no se envi\u00f3"},
}};

// A default set over IPP (modify -o, Set-Printer-Attributes) is stored by PAPPL as
// ippAttributeString writes it, with a backslash before every backslash and quote; one set in
// the web interface is stored as typed. Both mean the same option string: the DOS paths in it
// (/GRA!C:\\LOGOS\\FIRM.DAT!) never hold two backslashes in a row.
std::string unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() &&
        (text[i + 1] == '\\' || text[i + 1] == '"' || text[i + 1] == '\''))
      ++i;
    out += text[i];
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> vendorDefaults(pappl_printer_t* printer) {
  std::vector<std::pair<std::string, std::string>> values;
  ipp_t* attrs = papplPrinterGetDriverAttributes(printer);
  for (std::string_view name : kVendorNames) {
    const std::string defaultName = std::string(name) + "-default";
    ipp_attribute_t* attr = ippFindAttribute(attrs, defaultName.c_str(), IPP_TAG_ZERO);
    if (!attr) continue;
    if (ippGetValueTag(attr) == IPP_TAG_INTEGER)
      values.emplace_back(std::string(name), std::to_string(ippGetInteger(attr, 0)));
    else if (const char* text = ippGetString(attr, 0, nullptr))
      values.emplace_back(std::string(name), unescaped(text));
  }
  ippDelete(attrs);
  return values;
}

bool failJob(pappl_job_t* job, const std::string& message, pappl_jreason_t reasons) {
  papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", message.c_str());
  papplJobSetMessage(job, "%s", message.c_str());
  papplJobSetReasons(job, reasons | PAPPL_JREASON_ERRORS_DETECTED, PAPPL_JREASON_NONE);
  return false;
}

bool finishJob(pappl_job_t* job, int pages, const std::string& message) {
  papplLogJob(job, PAPPL_LOGLEVEL_INFO, "%s", message.c_str());
  papplJobSetMessage(job, "%s", message.c_str());
  papplJobSetImpressionsCompleted(job, pages);
  papplJobSetReasons(job, PAPPL_JREASON_JOB_COMPLETED_SUCCESSFULLY, PAPPL_JREASON_NONE);
  return true;
}

// The document's name without folder and extension: the job's title (a file name's without
// its extension) as one safe file name, without full stops, which the program would take for
// the start of an extension. The job number keeps two jobs of one title apart.
std::string documentBase(pappl_job_t* job) {
  std::string title = papplJobGetName(job) ? papplJobGetName(job) : "";
  if (const size_t dot = title.rfind('.'); dot != std::string::npos && dot > 0) title.resize(dot);
  std::string base = platform::safeNameComponent(title, "trabajo");
  std::replace(base.begin(), base.end(), '.', '_');
  return base + "-" + std::to_string(papplJobGetID(job));
}

// The program's last "folioprn: ..." line: what failed, in its own words.
std::string programSaid(const ChildOutcome& outcome) {
  for (auto line = outcome.lines.rbegin(); line != outcome.lines.rend(); ++line)
    if (line->starts_with("folioprn: ")) return line->substr(10);
  return outcome.lines.empty() ? "" : outcome.lines.back();
}

bool runProgram(pappl_job_t* job, const PrinterSetup& setup, int fd, int pages,
                const std::string& document, const std::string& workingDirectory = "") {
  ChildRun run;
  run.program = platform::programFolder() + "folioprn";
  run.workingDirectory = workingDirectory;
  std::string options = setup.options;
  if (setup.destination == Destination::Queue) options += "/IMP[" + setup.queue + "]";
  if (setup.destination == Destination::Mail) options += "/EMAIL1";
  run.args = {"-", std::to_string(setup.width), options, document};
  // Its documents as a queue's: never replacing another, group-readable.
  run.extraEnvironment = {"FOLIOPRN_HEADLESS=1", queueDocumentsSetting()};
  run.stdinFd = fd;
  run.cancelled = [job] { return papplJobIsCanceled(job); };
  papplLogJob(job, PAPPL_LOGLEVEL_DEBUG, "folioprn - %d %s %s", setup.width, options.c_str(),
              document.c_str());
  const ChildOutcome outcome = runChild(run);
  if (!outcome.started)
    return failJob(job, "no se puede ejecutar " + run.program + ": " + outcome.error,
                   PAPPL_JREASON_ABORTED_BY_SYSTEM);
  for (const std::string& line : outcome.lines)
    papplLogJob(job, PAPPL_LOGLEVEL_INFO, "%s", line.c_str());
  if (papplJobIsCanceled(job)) return false;
  const ProgramAnswer* answer = nullptr;
  for (const ProgramAnswer& known : kAnswers)
    if (known.status == outcome.status) answer = &known;
  const std::string said = programSaid(outcome);
  if (!answer)
    return failJob(job,
                   "folioprn termin\u00f3 con el estado " + std::to_string(outcome.status) +
                       (said.empty() ? "" : ": " + said),
                   PAPPL_JREASON_ABORTED_BY_SYSTEM);
  if (!answer->done) return failJob(job, said.empty() ? answer->text : said, answer->reasons);
  const bool ok = finishJob(job, pages, said.empty() || answer->status == 0 ? answer->text : said);
  if (answer->status != 0) papplJobSetReasons(job, answer->reasons, PAPPL_JREASON_NONE);
  return ok;
}

// A PDF goes as it came: into the folder under a free name, or to the queue.
bool keepPdf(pappl_job_t* job, const PrinterSetup& setup, int fd, int pages,
             const std::string& folder) {
  if (setup.destination == Destination::Folder) {
    auto stored = storeUnique(fd, folder, documentBase(job), ".pdf");
    if (!stored) return failJob(job, stored.message(), PAPPL_JREASON_JOB_COMPLETED_WITH_ERRORS);
    return finishJob(job, pages, "hecho: " + *stored);
  }
  const char* title = papplJobGetName(job);
  const int id =
      cupsPrintFile(setup.queue.c_str(), papplJobGetFilename(job), title ? title : "", 0, nullptr);
  if (id == 0)
    return failJob(job, "la cola " + setup.queue + " no tom\u00f3 el PDF: " + cupsLastErrorString(),
                   PAPPL_JREASON_JOB_COMPLETED_WITH_ERRORS);
  return finishJob(job, pages, "hecho: " + setup.queue + "-" + std::to_string(id));
}

// PAPPL 1.3 may start one job twice: two threads that look for the next job at the same moment
// (a client's finished upload, the end of the job before) both find it pending. The second
// start waits for the first and takes its outcome, so that the report is never run twice nor
// the finished job read again after PAPPL removed its file.
class JobsTaken {
 public:
  // True for the first start of the job; a later start waits until the first has finished.
  bool take(pappl_job_t* job, bool& outcome) {
    std::unique_lock lock(mutex_);
    const Key key{papplJobGetPrinter(job), papplJobGetID(job)};
    auto found = jobs_.find(key);
    if (found == jobs_.end()) {
      jobs_.emplace(key, Taken{});
      return true;
    }
    changed_.wait(lock, [&] { return jobs_.at(key).finished; });
    outcome = jobs_.at(key).outcome;
    return false;
  }
  void finish(pappl_job_t* job, bool outcome) {
    std::lock_guard lock(mutex_);
    jobs_[{papplJobGetPrinter(job), papplJobGetID(job)}] = {true, outcome};
    // A second start comes within moments of the first; old entries only take room.
    while (jobs_.size() > kRemembered) jobs_.erase(oldestFinished());
    changed_.notify_all();
  }

 private:
  using Key = std::pair<const pappl_printer_t*, int>;
  struct Taken {
    bool finished = false;
    bool outcome = false;
  };
  static constexpr size_t kRemembered = 1000;
  std::map<Key, Taken>::iterator oldestFinished() {
    auto oldest = jobs_.end();
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
      if (it->second.finished && (oldest == jobs_.end() || it->first.second < oldest->first.second))
        oldest = it;
    return oldest == jobs_.end() ? jobs_.begin() : oldest;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<Key, Taken> jobs_;
};

JobsTaken& jobsTaken() {
  static JobsTaken taken;
  return taken;
}

bool mailJob(pappl_job_t* job, const PrinterSetup& setup, int fd, int pages);

bool runJob(pappl_job_t* job) {
  auto read = setupFrom(vendorDefaults(papplJobGetPrinter(job)));
  if (auto* wrong = std::get_if<SetupError>(&read))
    return failJob(job, "la impresora est\u00e1 mal configurada: " + wrong->message,
                   PAPPL_JREASON_ABORTED_BY_SYSTEM);
  const PrinterSetup& setup = std::get<PrinterSetup>(read);
  platform::Fd file(::open(papplJobGetFilename(job), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0)
    return failJob(job, "no se puede leer el trabajo: " + platform::errnoTextUtf8(errno),
                   PAPPL_JREASON_ABORTED_BY_SYSTEM);
  const bool pdf = std::strcmp(papplJobGetFormat(job), "application/pdf") == 0;
  const int pages = countPages(file.get(), pdf);
  papplJobSetImpressions(job, pages);

  if (setup.destination == Destination::Mail) {
    if (pdf)
      return failJob(job, "un PDF no se env\u00eda por correo: env\u00ede el informe",
                     PAPPL_JREASON_DOCUMENT_UNPRINTABLE_ERROR);
    return mailJob(job, setup, file.get(), pages);
  }
  std::string folder;
  if (setup.destination == Destination::Folder) {
    auto made = documentFolder(spoolRoot(), setup.folder);
    if (!made) return failJob(job, made.message(), PAPPL_JREASON_ABORTED_BY_SYSTEM);
    folder = *made;
  }
  if (pdf) return keepPdf(job, setup, file.get(), pages, folder);
  const std::string document = setup.destination == Destination::Folder
                                   ? folder + "/" + documentBase(job)
                                   : documentBase(job);
  return runProgram(job, setup, file.get(), pages, document);
}

// A mail printer's job: the document made in a folder of the job's own beside the printer's
// mail settings (the program's current folder, where /EMAIL1 finds MAILDAT1.TXT), mailed, and
// removed with its folder once the program is done.
bool mailJob(pappl_job_t* job, const PrinterSetup& setup, int fd, int pages) {
  const std::string folder = mailFolder(stateFolder(), papplPrinterGetID(papplJobGetPrinter(job)));
  if (::access((folder + "/MAILDAT1.TXT").c_str(), R_OK) != 0)
    return failJob(job, "la impresora no tiene el correo configurado (su p\u00e1gina Correo)",
                   PAPPL_JREASON_ABORTED_BY_SYSTEM);
  const std::string work = folder + "/job-" + std::to_string(papplJobGetID(job));
  std::filesystem::remove_all(work);
  if (::mkdir(work.c_str(), 0700) != 0)
    return failJob(job, "no se puede crear " + work + ": " + platform::errnoTextUtf8(errno),
                   PAPPL_JREASON_ABORTED_BY_SYSTEM);
  const bool ok = runProgram(job, setup, fd, pages, work + "/" + documentBase(job), folder);
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return ok;
}

}  // namespace

bool printJob(pappl_job_t* job, pappl_device_t*, void*) {
  bool outcome = false;
  if (!jobsTaken().take(job, outcome)) {
    papplLogJob(job, PAPPL_LOGLEVEL_DEBUG, "Started twice; the first run's outcome stands.");
    return outcome;
  }
  outcome = runJob(job);
  jobsTaken().finish(job, outcome);
  return outcome;
}

}  // namespace folio::printer_app
