#include "report/imprime.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/tprint.h"
#include "mail/mail_handoff.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "platform/errno_text.h"
#include "platform/version.h"
#include "report/interpreter.h"
#include "report/job_setup.h"
#include "report/logo.h"
#include "ui/ui.h"

namespace folio::report {
namespace {

constexpr std::string_view kTitle = platform::kProgramTitle;

bool reportExists(const std::string& hostPath) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(hostPath, ignored);
}

// The engine, created and configured up to its first page; nullptr when it refused the job.
std::unique_ptr<engine::TPRINTBASE> startEngine(const JobSetup& setup, double nCharSize,
                                                const JobVariables& job) {
  auto engine = engine::TPRINT(job.CPREV.output->library);
  engine->Init();
  if (job.CPREV.setup.noAnsi) engine->oemText = platform::oemCodePage();
  if (setup.proportionalRows) {
    engine->SetProp(true);
    engine->nFontSize = nCharSize;
  }
  engine->SelPrinter(setup.select, setup.preview, setup.landscape, setup.paperSize, setup.printer,
                     setup.visible, std::nullopt, setup.bin);
  if (engine->lPrError) {
    // The back-end has said why, in the user's words; only a silent one gets this line.
    if (!engine->failureSaid())
      gui::reportFailure(kTitle, "no se pudo iniciar el trabajo de impresión"_ansi);
    return nullptr;
  }
  engine->BeginDoc(job.NOMBREDOC);
  engine->SetPreviewSize(2);
  if (nCharSize == 12) engine->NormalDos();
  if (nCharSize == 7) engine->CondenDos();
  engine->BeginPage();
  return engine;
}

StreamSettings streamSettings(const JobSetup& setup, double nCharSize,
                              const StreamOptions& options) {
  StreamSettings settings;
  settings.fontFace = setup.fontFace;
  settings.fontSize = nCharSize;
  settings.margin = options.margin;
  settings.barcodeMargin = options.barcodeMargin;
  settings.drawBarcodes = options.drawBarcodes;
  settings.convert = options.convert;
  settings.codePage = platform::oemCodePage();
  return settings;
}

// The document is made whatever becomes of the mail; the caller hears when it did not go.
ReportOutcome handOverToMail(const JobVariables& job, const engine::TPRINTBASE& engine) {
  return mail::handOver(job.CPREV.mail, engine.documentFile()).value_or(true)
             ? ReportOutcome::Done
             : ReportOutcome::MailFailed;
}

}  // namespace

ReportOutcome IMPRIME(const std::string& cReportFile, double nCharSize, const JobVariables& job) {
  const JobOptions& cOptions = job.CPREV;
  const std::string path = platform::resolvePath(cReportFile);
  if (!cOptions.spooler && !reportExists(path)) {
    gui::reportFailure(kTitle, "Archivo " + cReportFile + " no encontrado");
    return ReportOutcome::ReportNotFound;
  }
  ReportFile file(path);
  if (!file.opened())
    platform::diagnostic("no se pudo abrir " + cReportFile + ": " + platform::errnoText(errno));

  const JobSetup setup = jobSetup(cOptions.setup, cOptions.spooler);
  auto engine = startEngine(setup, nCharSize, job);
  if (!engine) return ReportOutcome::EngineRefused;

  StreamSettings settings = streamSettings(setup, nCharSize, cOptions.stream);
  LogoOverlay logo(cOptions.logo, settings.margin);
  logo.printFirstPage(*engine);
  if (logo.repeats()) settings.afterPageBreak = [&] { logo.printAfterPageBreak(*engine); };

  if (runStream(file, *engine, settings) == StreamEnd::Released) return ReportOutcome::Released;

  engine->EndPage();
  engine->EndDoc();
  engine->Release();

  ReportOutcome outcome = ReportOutcome::Done;
  if (file.readFailed()) {
    platform::diagnostic("lectura de " + cReportFile +
                         " interrumpida: " + platform::errnoText(file.readError()));
    outcome = ReportOutcome::OutputFailed;
  }
  if (engine->outputFailed()) outcome = ReportOutcome::OutputFailed;
  // The printer was not there when the job was sent (PrintRaw): the job had nowhere to go.
  if (engine->lPrError) outcome = ReportOutcome::EngineRefused;
  if (outcome == ReportOutcome::Done) outcome = handOverToMail(job, *engine);

  // A report whose document was not made whole is never deleted: it is all the user has. One
  // whose document was made but not mailed has done its part and goes.
  const bool documentMade = outcome == ReportOutcome::Done || outcome == ReportOutcome::MailFailed;
  if (!cOptions.spooler && cOptions.deleteReport && documentMade) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return outcome;
}

}  // namespace folio::report
