#include "app/core_front.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/errno_text.h"
#include "platform/headless.h"
#include "platform/own_files.h"
#include "report/job.h"

namespace folio::app {
namespace {

constexpr std::string_view kDesktopProgram = "folioprn-qt";

// The same command line, standard input and environment: the desktop program does the run as
// if it had been started itself. Returns only when it cannot be started.
int runDesktopProgram(char** argv) {
  const std::string program = platform::ownFile(kDesktopProgram);
  if (!program.empty()) ::execv(program.c_str(), argv);
  const int error = errno;
  const std::string named = program.empty() ? std::string(kDesktopProgram) : program;
  platform::diagnostic(platform::utf8ToAnsi(
      "este trabajo necesita el programa de escritorio, que no se puede ejecutar: " + named + ": " +
      platform::errnoTextUtf8(error)));
  return report::exitStatus(report::ReportOutcome::EngineRefused);
}

}  // namespace

std::optional<int> CoreFront::start(int&, char** argv, const report::JobOptions&) {
  if (platform::headlessRequested()) return std::nullopt;
  return runDesktopProgram(argv);
}

std::optional<int> CoreFront::startJob(char** argv, const report::JobOptions& options) {
  if (!drawsWithQt(options)) return std::nullopt;
  return runDesktopProgram(argv);
}

void CoreFront::runForm1(const gui::Form1Setup& setup) { gui::runForm1Windowless(setup); }

}  // namespace folio::app
