#include "app/folioprn.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/help.h"
#include "app/stdin_report.h"
#include "engine/outputs.h"
#include "engine/queue_documents.h"
#include "platform/ansi_text.h"
#include "platform/ascii.h"
#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "platform/text.h"
#include "platform/version.h"
#include "report/imprime.h"
#include "report/job.h"
#include "report/job_options.h"
#include "report/option_table.h"
#include "spool/imprimelote.h"
#include "ui/form1.h"
#include "ui/ui.h"

namespace folio::app {
namespace {

constexpr std::string_view kTitle = platform::kProgramTitle;

void informationBox(std::string_view text) {
  gui::reportFailure(kTitle, text, gui::BoxKind::Information);
}

// The report file to open: the name as given when a file has exactly that name, so that with
// both r.txt and R.TXT present "r.txt" prints (and /DEL deletes) r.txt; else the upper-cased
// name, which DOS programs write and which is matched without regard to case.
std::string reportToOpen(const report::JobVariables& job) {
  struct stat info;
  const std::string asGiven = platform::hostPath(job.reportAsGiven);
  return ::stat(asGiven.c_str(), &info) == 0 ? job.reportAsGiven : job.CFILEREPO;
}

// The menu entry's run: the user picks the report and its width, and it goes to the default
// output with a preview. The arguments it stands for, or nullopt when nothing is to be printed.
std::optional<std::vector<std::string>> chosenReport() {
  if (gui::ui().headless()) {
    gui::reportFailure(kTitle, std::string(kChooseReport) + " necesita una pantalla");
    return std::nullopt;
  }
  auto chosen = gui::ui().chooseReport(widthChoices());
  if (!chosen) return std::nullopt;
  return std::vector<std::string>{chosen->file, chosen->charactersPerLine, "/PRE"};
}

// Runs the job inside FORM_1's start-up action, as the program always has; returns its outcome.
report::ReportOutcome runJob(const report::JobVariables& job, Front& front) {
  report::ReportOutcome outcome = report::ReportOutcome::Done;
  gui::Form1Setup form;
  form.reportFile = job.CFILEREPO;
  if (job.CPREV.spooler) {
    form.shape = gui::FormShape::Tray;
    form.onInit = [&] {
      outcome = spool::IMPRIMELOTE(job, [&](std::string_view text) { front.setTrayTooltip(text); });
    };
  } else {
    form.shape = job.CPREV.visibleWindow ? gui::FormShape::VisibleJob : gui::FormShape::HiddenJob;
    form.onInit = [&] { outcome = report::IMPRIME(reportToOpen(job), job.NLETRA, job); };
  }
  // A service manager's SIGTERM, or Ctrl+C, is "Salir" by other means: without a tray
  // (headless, or a desktop with no notification area) it is the only one. The job ends at its
  // next byte or in its wait on a port, and leaves nothing behind in the temporary folder.
  gui::releaseOnTerminationSignals();
  front.runForm1(form);
  return outcome;
}

}  // namespace

int MAIN(int argc, char** argv, Front& front) {
  if (auto status = answerAboutProgram(argc, argv)) return *status;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  report::JobVariables job;
  std::string options = args.size() == 1 ? args[0] : args.size() >= 3 ? args[2] : std::string();
  // The back-end (_VANTO_PRINTLIBRARY), SWBORRA and SWSPOOL are read with the rest.
  job.CPREV = report::parseJobOptions(platform::upperAscii(options));
  engine::applyQueueDocuments();
  if (auto status = front.start(argc, argv, job.CPREV)) return *status;

  if (args.size() == 1 && args[0] == kChooseReport) {
    auto chosen = chosenReport();
    if (!chosen) return report::exitStatus(report::ReportOutcome::EngineRefused);
    args = std::move(*chosen);
    job.CPREV = report::parseJobOptions(args[2]);
  }

  if (args.size() >= 4 && !platform::isBlank(args[3])) job.NOMBREDOC = args[3];

  if (args.empty()) {
    gui::showUsageBox();
    return 0;
  }
  job.reportAsGiven = args[0];
  job.CFILEREPO = platform::upperAscii(args[0]);
  job.NFONTSIZE = args.size() >= 2 ? args[1] : std::string();
  const bool spooler = job.CPREV.spooler;

  if (!spooler && args.size() < 2) {
    informationBox("Falto el parametro de numero de caracteres por linea.");
    return report::exitStatus(report::ReportOutcome::CommandLineRefused);
  }
  auto size = fontSizeFor(job.NFONTSIZE);
  job.NLETRA = size.value_or(12);
  if (!spooler && !size) {
    informationBox("El numero de caracteres por linea solo puede ser 80,96,120,140,160 O 180");
    return report::exitStatus(report::ReportOutcome::CommandLineRefused);
  }
  // Before standard input is read: a program the job is handed to reads it itself.
  if (auto status = front.startJob(argv, job.CPREV)) return *status;
  // Said once, by the program that runs the job, which then runs as the options say: a typo
  // must not print silently where the user did not mean.
  if (std::string unknown = report::unknownOptionText(job.CPREV.text); !unknown.empty())
    informationBox("opción desconocida: "_ansi + unknown);
  std::optional<StdinReport> input;
  if (!spooler && args[0] == kStdinReport) {
    // A writer that never ends its pipe must not make the job deaf to SIGTERM and Ctrl+C.
    gui::releaseOnTerminationSignals();
    input.emplace([] { return gui::terminationSignal() == 0; });
    if (input->ended()) {
      platform::diagnostic(input->error());  // asked for: no box to hold the end up
      return 128 + gui::terminationSignal();
    }
    if (input->path().empty()) {
      gui::reportFailure(kTitle, input->error());
      return report::exitStatus(report::ReportOutcome::OutputFailed);
    }
    job.CFILEREPO = job.reportAsGiven = input->path();
    job.CPREV.deleteReport = false;
  }
  const report::ReportOutcome outcome = runJob(job, front);
  // A job ended by a signal was not done, whatever it got to: the caller hears of the signal
  // as a shell reports it (128 + its number), and the report stays. The spooler's end by a
  // signal is its normal end.
  const bool cutShort =
      outcome == report::ReportOutcome::Released || outcome == report::ReportOutcome::OutputFailed;
  if (const int signal = gui::terminationSignal(); signal != 0 && !spooler && cutShort)
    return 128 + signal;
  return report::exitStatus(outcome);
}

}  // namespace folio::app
