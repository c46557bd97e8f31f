#include "cups/backend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "cups/cups_log.h"
#include "cups/device_uri.h"
#include "cups/job_content.h"
#include "cups/job_file.h"
#include "cups/job_title.h"
#include "cups/program_run.h"
#include "platform/name_pattern.h"
#include "platform/own_files.h"
#include "platform/queue_setting.h"

namespace folio::cups {
namespace {

struct JobArguments {
  std::string id, user, title, file;  // file empty: standard input
  int copies = 1;
};

// A raw queue leaves the copies to its backend; more than this is a typing error.
constexpr long kMostCopies = 999;

int copiesFrom(const char* text) {
  char* end = nullptr;
  const long copies = std::strtol(text, &end, 10);
  if (end == text || copies < 1) return 1;
  return static_cast<int>(std::min(copies, kMostCopies));
}

struct ProgramAnswer {
  int status;
  BackendStatus backend;
  LogLevel level;
  std::string_view text;
};
// The program's exit statuses as the scheduler should take them.
constexpr std::array<ProgramAnswer, 6> kAnswers = {{
    {0, BackendStatus::Ok, LogLevel::Info, "hecho"},
    {1, BackendStatus::Stop, LogLevel::Error, "el ancho del URI no es 80, 96, 120, 140, 160 ni 180"},
    {2, BackendStatus::Failed, LogLevel::Error, "el informe no se encontr\u00f3"},
    {3, BackendStatus::Stop, LogLevel::Error,
     "el trabajo no pudo empezar (impresora, puerto o salida del URI)"},
    {4, BackendStatus::Failed, LogLevel::Error, "la salida no se pudo escribir o enviar"},
    {5, BackendStatus::Ok, LogLevel::Warning, "el documento se hizo, pero el correo no se envi\u00f3"},
}};

int finish(BackendStatus status) { return static_cast<int>(status); }

// The installed program, where the build put it beside this backend; FOLIOPRN_PROGRAM (set in
// cups-files.conf with SetEnv) for another.
std::string programPath() {
  if (const char* set = std::getenv("FOLIOPRN_PROGRAM"); set && *set) return set;
  std::string program = FOLIOPRN_PROGRAM_FROM_BACKEND;
  if (program.starts_with('/')) return program;
  return platform::programFolder() + program;
}

bool isFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string documentName(const QueueSetup& setup, const JobArguments& job) {
  if (setup.documentName.empty()) return "";
  return platform::fillPattern(
      setup.documentName,
      {{"title", titleComponent(job.title, "trabajo-" + job.id)},
       {"job", platform::safeNameComponent(job.id, "0")}});
}

// Why the job's bytes cannot be printed as a report, or nothing.
std::optional<std::string> refusal(const JobFile& file, const JobArguments& job) {
  if (file.empty()) return "el trabajo " + job.id + " est\u00e1 vac\u00edo";
  const char* type = std::getenv("CONTENT_TYPE");
  if (auto what = notAReport(type ? type : "", file.head(16)))
    return "el trabajo " + job.id + " es " + *what + ", no un informe de texto de DOS";
  return std::nullopt;
}

// The document the program says it wrote, which may be "name (2).pdf"; "" when it said none.
std::string documentTaken(const std::vector<std::string>& lines) {
  const std::string said = "folioprn: " + std::string(platform::kDocumentWrittenLine);
  for (const std::string& line : lines)
    if (line.starts_with(said)) return line.substr(said.size());
  return {};
}

// The program once over the job's bytes, and what its exit status means to the scheduler.
BackendStatus runOnce(const std::vector<std::string>& args, const JobFile& file, std::string what,
                      const std::string& document) {
  const std::string program = programPath();
  const ProgramOutcome outcome = runProgram(program, args, file.fd());
  if (!outcome.started) {
    log(LogLevel::Error, "no se puede ejecutar " + program + ": " + outcome.error);
    return BackendStatus::Stop;
  }
  const ProgramAnswer* answer = nullptr;
  for (const ProgramAnswer& known : kAnswers)
    if (known.status == outcome.status) answer = &known;
  const LogLevel level = answer ? answer->level : LogLevel::Error;
  for (const std::string& line : outcome.lines) log(level, line);
  const std::string taken = documentTaken(outcome.lines);
  if (!taken.empty() || !document.empty()) what += " (" + (taken.empty() ? document : taken) + ")";
  if (!answer) {
    log(LogLevel::Error, what + ": folioprn termin\u00f3 con el estado " +
                             std::to_string(outcome.status));
    return BackendStatus::Failed;
  }
  log(answer->level, what + ": " + std::string(answer->text));
  return answer->backend;
}

int run(const QueueSetup& setup, const JobArguments& job) {
  const std::string document = documentName(setup, job);
  if (!document.empty()) {
    const std::string folder = document.substr(0, document.rfind('/') + 1);
    if (!isFolder(folder)) {
      log(LogLevel::Error, "no existe la carpeta " + folder + " del URI (name=)");
      return finish(BackendStatus::Failed);
    }
  }
  JobFile file(job.file);
  if (file.fd() < 0) {
    log(LogLevel::Error, file.error());
    return finish(BackendStatus::Failed);
  }
  if (auto why = refusal(file, job)) {
    log(LogLevel::Error, *why);
    return finish(BackendStatus::Cancel);
  }

  std::vector<std::string> args = {"-", setup.width, setup.options};
  if (!document.empty()) args.push_back(document);
  log(LogLevel::Debug, "folioprn - " + setup.width + " " + setup.options + " " + document);
  // A document is written once, whatever the copies; a printer gets each of them.
  const int copies = document.empty() ? job.copies : 1;
  const std::string what = "trabajo " + job.id;
  // The program's documents: readable by the folder's group (its setgid bit gives them that
  // group), never one job's over another's unless the queue says so.
  char placement[32];
  std::snprintf(placement, sizeof placement, "%s %04o", setup.replace ? "replace" : "unique",
                setup.mode);
  ::setenv(platform::kQueueDocumentsVariable, placement, 1);
  for (int copy = 1; copy <= copies; ++copy) {
    ::lseek(file.fd(), 0, SEEK_SET);
    const std::string which = copies > 1 ? what + ", copia " + std::to_string(copy) : what;
    const BackendStatus status = runOnce(args, file, which, document);
    if (status != BackendStatus::Ok) return finish(status);
  }
  return finish(BackendStatus::Ok);
}

}  // namespace

int backendMain(int argc, char** argv) {
  if (argc == 1) {
    std::puts("direct folioprn \"Unknown\" \"Folioprn (informes DOS a PDF o a otra impresora)\"");
    return finish(BackendStatus::Ok);
  }
  if (argc < 6 || argc > 7) {
    std::fputs("Uso: folioprn trabajo usuario t\u00edtulo copias opciones [archivo]\n", stderr);
    return finish(BackendStatus::Failed);
  }
  const char* uri = std::getenv("DEVICE_URI");
  auto setup = parseDeviceUri(uri ? uri : argv[0]);
  if (auto* wrong = std::get_if<UriError>(&setup)) {
    log(LogLevel::Error, wrong->message);
    return finish(BackendStatus::Stop);
  }
  JobArguments job{argv[1], argv[2], argv[3], argc == 7 ? argv[6] : "", copiesFrom(argv[4])};
  return run(std::get<QueueSetup>(setup), job);
}

}  // namespace folio::cups
