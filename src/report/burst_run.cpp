/*
 * Prints a report as a series of documents and then mails them. makePlan reads the settings and
 * the whole report to fix the page ranges; burstReport reads the report again with PartPrinter
 * behind the page-break hook, which ends one engine and starts the next where a range ends. The
 * guards on file names are set before the first engine starts and last until burstReport returns.
 * Mailing waits until printing has ended as Done. showBurstPlan shares makePlan and prints its
 * parts in place of the documents.
 */
#include "report/burst_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

#include "engine/tprintbase.h"
#include "io/replacing_file_sink.h"
#include "mail/correo.h"
#include "mail/mail_handoff.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "platform/version.h"
#include "report/burst_plan.h"
#include "report/engine_start.h"
#include "report/logo.h"
#include "ui/ui.h"

namespace folio::report {
namespace {

constexpr std::string_view kTitle = platform::kProgramTitle;

// The settings travel with the parts because mailing still needs to know whether mail= was set.
struct Plan {
  BurstSettings settings;
  std::vector<BurstPart> parts;
};

// ".pdf" becomes "pdf". An empty extension is passed through, as substr(1) on it would throw.
std::string extensionOf(const JobOptions& options) {
  const std::string_view extension = options.output->extension;
  return std::string(extension.empty() ? extension : extension.substr(1));
}

// The plan, or how the run ends without one: the settings or an expression failed (the job
// could not start), or the program was released meanwhile.
std::variant<Plan, ReportOutcome> makePlan(const std::string& path, const std::string& cReportFile,
                                           double nCharSize, const JobVariables& job) {
  const JobOptions& options = job.CPREV;
  auto found = findBurstSettings(options.spooler);
  if (!found) {
    gui::reportFailure(
        kTitle, options.spooler
                    ? "/BURST necesita BURST.INI en la carpeta dtspool o en la actual"_ansi
                    : "/BURST necesita BURST.INI en la carpeta actual"_ansi);
    return ReportOutcome::EngineRefused;
  }
  auto settings = readBurstSettings(*found);
  // A failure to read the settings is carried over into `patterns`, so the one test below reports
  // either failure, and past it both results are known to hold a value.
  auto patterns = settings ? compilePatterns(*settings) : Result<BurstPatterns>(settings.failure());
  if (!patterns) {
    gui::reportFailure(kTitle, patterns.message());
    return ReportOutcome::EngineRefused;
  }
  // The same setup, character size and stream options serve for planning and for printing. The
  // plan's page numbers mean something only while both readings break the pages at the same
  // places, so a change to one must be made to the other.
  const JobSetup setup = jobSetup(options.setup, options.spooler);
  const PartNaming naming{job.NOMBREDOC, job.reportName.empty() ? cReportFile : job.reportName,
                          extensionOf(options)};
  auto planned = planBurst(path, streamSettings(setup, nCharSize, options.stream), *settings,
                           *patterns, naming);
  if (!planned) {
    gui::reportFailure(kTitle, planned.message());
    return ReportOutcome::EngineRefused;
  }
  // Two layers: the outer result holds a failure, the inner optional is empty when the program was
  // released during the reading.
  if (!*planned) return ReportOutcome::Released;
  return Plan{std::move(*settings), std::move(**planned)};
}

// The parts printed one after another as the stream reaches their pages: at the form feed that
// ends a part's last page its document ends, and the next part's begins. One part's document
// is in the making at a time. After a part that could not be made, the rest of the report is
// read but no further part is begun.
class PartPrinter {
 public:
  // The parts, the job and the logo are held by reference and must outlive the printer. written_
  // has one entry per part from the start, so its indexes match those of the plan even when the
  // run stops early.
  PartPrinter(const std::vector<BurstPart>& parts, double nCharSize, const JobVariables& job,
              const LogoOverlay& logo)
      : parts_(parts),
        setup_(jobSetup(job.CPREV.setup, job.CPREV.spooler)),
        nCharSize_(nCharSize),
        job_(job),
        logo_(logo),
        written_(parts.size()) {}

  const JobSetup& setup() const { return setup_; }

  engine::TPRINTBASE& begin() { return beginPart(); }

  // page_ is the page about to begin. With parts 1-3 and 4-6, the break after page 3 makes it 4,
  // which is past 3, so the second part begins. The last part has no successor and takes whatever
  // pages remain. Once stopped, part limits count for nothing and index_ moves no further.
  engine::TPRINTBASE& breakPage(engine::TPRINTBASE& current) {
    ++page_;
    const bool nextPart = page_ > parts_[index_].lastPage && index_ + 1 < parts_.size();
    if (!nextPart || stopped_) {
      current.EndPage();
      current.BeginPage();
      logo_.printAfterPageBreak(current);
      return current;
    }
    // The order matters: endPart closes the current engine and may set stopped_, and beginPart
    // looks at that before it starts another.
    endPart();
    ++index_;
    return beginPart();
  }

  // Ends the part in the making; the outcome of the printing.
  ReportOutcome finish() {
    // The last part has no page break after it, so it is ended here, before the flags are looked
    // at.
    endPart();
    if (refused_) return ReportOutcome::EngineRefused;
    if (failed_) return ReportOutcome::OutputFailed;
    // Fewer parts begun than planned means the second reading came to fewer pages than the first.
    // This is tested after the two flags because a run that stopped early also leaves index_
    // short.
    if (index_ + 1 < parts_.size()) {
      platform::diagnostic(
          "el informe cambi\xF3 entre sus dos lecturas: " + std::to_string(index_ + 1) + " de " +
          std::to_string(parts_.size()) + " documentos escritos");
      return ReportOutcome::OutputFailed;
    }
    return ReportOutcome::Done;
  }

  // The document each part took, empty for one not written.
  const std::vector<std::string>& written() const { return written_; }

 private:
  // The engine is started with docName, not with the path foreseen in the plan; the file it really
  // took is asked for in endPart.
  engine::TPRINTBASE& beginPart() {
    if (stopped_) return idle_;
    engine_ = startEngine(setup_, nCharSize_, job_, parts_[index_].docName);
    if (!engine_) {
      refused_ = stopped_ = true;
      return idle_;
    }
    logo_.printFirstPage(*engine_);
    return *engine_;
  }

  // Without an engine there is nothing to end: the part was refused at its start, or an earlier
  // one stopped the run.
  void endPart() {
    if (!engine_) return;
    engine_->EndPage();
    engine_->EndDoc();
    engine_->Release();
    // The flags are read after Release, so that errors met while closing the document count too,
    // and before reset() destroys the engine that holds them.
    if (engine_->lPrError) refused_ = true;
    if (engine_->outputFailed()) failed_ = true;
    if (refused_ || failed_)
      stopped_ = true;
    else
      written_[index_] = engine_->documentFile();
    engine_.reset();
  }

  const std::vector<BurstPart>& parts_;
  const JobSetup setup_;
  const double nCharSize_;
  const JobVariables& job_;
  const LogoOverlay& logo_;
  std::unique_ptr<engine::TPRINTBASE> engine_;
  engine::TPRINTBASE idle_;  // takes the pages after a part that could not be made
  std::size_t index_ = 0;
  int page_ = 1;
  // stopped_ is set together with either of the others; those two remember which outcome finish()
  // gives, a refusal going before a failed output.
  bool stopped_ = false, refused_ = false, failed_ = false;
  std::vector<std::string> written_;
};

// Every document of the run takes a name of its own: a part never replaces a document, nor an
// earlier part of the same key.
class UniqueNames {
 public:
  // The placement is shared by the whole program. Only `unique` is changed in the copy, and the
  // destructor puts the old value back on each way out of burstReport.
  UniqueNames() : before_(io::placement()) {
    io::Placement unique = before_;
    unique.unique = true;
    io::setPlacement(unique);
  }
  ~UniqueNames() { io::setPlacement(before_); }
  UniqueNames(const UniqueNames&) = delete;
  UniqueNames& operator=(const UniqueNames&) = delete;

 private:
  io::Placement before_;
};

// Gives UTF-8, such as "parte 2 (páginas 4-6, clave A17)"; the caller converts it.
std::string partText(const BurstPart& part, std::size_t number) {
  std::string text = "parte " + std::to_string(number) + " (p\u00e1gina";
  text += part.lastPage == part.firstPage
              ? " " + std::to_string(part.firstPage)
              : "s " + std::to_string(part.firstPage) + "-" + std::to_string(part.lastPage);
  if (!part.key.empty()) text += ", clave " + part.key;
  return text + ")";
}

// A part without an address is not tried, so it is counted apart from notSent and does not make
// the run MailFailed.
struct MailTally {
  std::size_t sent = 0;
  std::size_t withoutAddress = 0;
  std::size_t notSent = 0;
};

// Mails the parts written as the options and the settings ask.
MailTally mailParts(const Plan& plan, const std::vector<std::string>& written,
                    const JobOptions& options) {
  MailTally tally;
  // Nullopt means there is nothing to mail, and the tally stays at zero. front() needs at least
  // one part, which partsOf guarantees.
  auto request = mail::mailRequest(options.mail, written.front());
  if (!request) return tally;
  std::vector<mail::PartMail> mails;
  for (std::size_t i = 0; i < plan.parts.size(); ++i) {
    const BurstPart& part = plan.parts[i];
    // With mail=yes each part needs the address found on its own pages. With mail=no the address
    // is handed on empty even when the page had one.
    if (plan.settings.mail && part.address.empty()) {
      platform::diagnostic(
          platform::utf8ToAnsi(partText(part, i + 1) + ": sin direcci\u00f3n, no se env\u00eda"));
      ++tally.withoutAddress;
      continue;
    }
    mails.push_back({written[i], part.key, plan.settings.mail ? part.address : ""});
  }
  // Parts left out above have no entry in `mails`, so these results do not line up with the plan's
  // parts; they are good for counting only.
  for (bool sent : mail::mailParts(mails, options.mail, request->mode))
    ++(sent ? tally.sent : tally.notSent);
  return tally;
}

// "/a.pdf" gives "/", because at least one character is kept, and a bare name gives ".".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
}

// Called only after Done, when every part was written, so the size of `written` is the number of
// documents. Mail counts of zero are left out, except for those sent.
void sayWhatWasDone(const std::vector<std::string>& written, const MailTally& tally, bool mailed) {
  std::string line =
      std::to_string(written.size()) + " documentos escritos en " + folderOf(written.front());
  if (mailed) {
    line += "; " + std::to_string(tally.sent) + " enviados por correo";
    if (tally.notSent) line += ", " + std::to_string(tally.notSent) + " no enviados";
    if (tally.withoutAddress)
      line += ", " + std::to_string(tally.withoutAddress) + " sin direcci\u00f3n";
  }
  platform::diagnostic(platform::utf8ToAnsi(line));
}

}  // namespace

// options.output is followed without a test, so with /BURST it has to be set. The preview is
// looked at first and gives the reason when both apply.
std::optional<std::string> burstRefusal(const JobOptions& options) {
  if (!options.burst) return std::nullopt;
  if (options.setup.preview)
    return "/BURST no va con /PRE: cada parte es un documento que se escribe"_ansi;
  if (options.output->document == engine::Document::None)
    return "/BURST necesita una salida a archivo (/LOOK4 a /LOOK9 o /LOOKB)"_ansi;
  return std::nullopt;
}

ReportOutcome burstReport(const std::string& path, const std::string& cReportFile, double nCharSize,
                          const JobVariables& job) {
  auto planned = makePlan(path, cReportFile, nCharSize, job);
  if (auto* outcome = std::get_if<ReportOutcome>(&planned)) return *outcome;
  const Plan& plan = std::get<Plan>(planned);

  // Must stand before printer.begin(), which starts the first engine.
  UniqueNames unique;
  const std::string& first = plan.parts.front().document;
  // nameParts puts the same folder before every name, so the first part's folder stands for all of
  // them.
  platform::ExactNamesIn exact(first.substr(0, first.rfind('/')));
  ReportFile file(path);
  LogoOverlay logo(job.CPREV.logo, job.CPREV.stream.margin);
  PartPrinter printer(plan.parts, nCharSize, job, logo);
  StreamSettings settings = streamSettings(printer.setup(), nCharSize, job.CPREV.stream);
  settings.breakPage = [&](engine::TPRINTBASE& current) -> engine::TPRINTBASE& {
    return printer.breakPage(current);
  };
  // A release leaves at once, without finish(): no outcome is worked out and nothing is mailed,
  // but parts already ended keep their documents.
  if (runStream(file, printer.begin(), settings) == StreamEnd::Released)
    return ReportOutcome::Released;
  ReportOutcome outcome = printer.finish();
  // A read error ends the stream much as the end of the report does, so it is asked for
  // separately. It is looked at after finish(), so the part in the making is closed first, and it
  // overrides even Done.
  if (file.readFailed()) {
    platform::diagnostic("lectura de " + cReportFile +
                         " interrumpida: " + std::strerror(file.readError()));
    outcome = ReportOutcome::OutputFailed;
  }
  // A run cut short mails nothing: run again, it would mail the same invoices twice.
  if (outcome != ReportOutcome::Done) return outcome;

  const MailTally tally = mailParts(plan, printer.written(), job.CPREV);
  // Asked again only to learn whether mail was wanted at all; the "-" merely fills the place of a
  // document name.
  const bool mailed = mail::mailRequest(job.CPREV.mail, "-").has_value();
  sayWhatWasDone(printer.written(), tally, mailed);
  return tally.notSent ? ReportOutcome::MailFailed : ReportOutcome::Done;
}

ReportOutcome showBurstPlan(const std::string& cReportFile, double nCharSize,
                            const JobVariables& job) {
  const std::string path = platform::resolvePath(cReportFile);
  struct stat info;
  // stat follows links, so a link to a plain file passes, while a folder or a device is reported
  // as not found.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    gui::reportFailure(kTitle, "Archivo " + cReportFile + " no encontrado");
    return ReportOutcome::ReportNotFound;
  }
  auto planned = makePlan(path, cReportFile, nCharSize, job);
  if (auto* outcome = std::get_if<ReportOutcome>(&planned)) return *outcome;
  for (const BurstPart& part : std::get<Plan>(planned).parts) {
    const std::string line = planLine(part) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  // Output is buffered, so a full disk may show only at the flush; ferror adds any error from the
  // writes before it.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? ReportOutcome::Done
                                                          : ReportOutcome::OutputFailed;
}

}  // namespace folio::report
