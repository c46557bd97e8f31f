#include "report/logo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ui/ui.h"
#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "report/options.h"

namespace folio::report {
namespace {

double lineNumber(std::string_view line) {
  size_t start = line.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return 0;
  return leadingDecimalNumber(line.substr(start));
}

void stopBox(std::string_view title, std::string_view text) { gui::reportFailure(title, text); }

bool exists(const std::string& dosName) {
  std::error_code ignored;
  return std::filesystem::exists(platform::resolvePath(dosName), ignored);
}

// Only the first five lines count, so a definition file past this size is read no further.
constexpr std::size_t kDefinitionLimit = 64 * 1024;

struct DefinitionFile {
  std::string content;  // at most kDefinitionLimit bytes
  std::string problem;  // why it could not be read; empty when it was
};

// Only a regular file is read: a folder, a device such as /dev/zero or a pipe nobody writes to
// would fail, never end, or block the job.
DefinitionFile readDefinition(const std::string& dosName) {
  DefinitionFile file;
  const std::string path = platform::resolvePath(dosName);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {{}, std::strerror(errno)};
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    file.problem = std::strerror(errno);
  else if (S_ISDIR(info.st_mode))
    file.problem = std::strerror(EISDIR);
  else if (!S_ISREG(info.st_mode))
    file.problem = "no es un archivo normal";
  char block[4096];
  while (file.problem.empty() && file.content.size() < kDefinitionLimit) {
    const std::size_t wanted = std::min(sizeof block, kDefinitionLimit - file.content.size());
    const ssize_t got = ::read(fd, block, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) file.problem = std::strerror(errno);
    if (got <= 0) break;
    file.content.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return file;
}

}  // namespace

std::optional<LogoDefinition> parseLogoDefinition(std::string_view content) {
  std::string_view lines[5];
  size_t start = 0;
  for (auto& line : lines) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;  // only lines ended by LF count
    line = content.substr(start, end - start);
    start = end + 1;
  }
  LogoDefinition logo;
  std::string_view image = lines[0];
  if (image.ends_with('\r')) image.remove_suffix(1);
  logo.image = std::string(image);
  logo.top = lineNumber(lines[1]);
  logo.left = lineNumber(lines[2]);
  logo.bottom = lineNumber(lines[3]);
  logo.right = lineNumber(lines[4]);
  return logo;
}

std::string logoDefinitionName(const LogoOptions& options) {
  if (options.oneMark) stopBox("Mensaje", "Se presume que le falto una comilla, revise...");
  return options.definition;
}

LogoOverlay::LogoOverlay(const LogoOptions& options, double margin) : margin_(margin) {
  if (!options.print) return;
  repeat_ = options.everyPage;
  std::string definition = logoDefinitionName(options);
  if (!exists(definition)) {
    stopBox("mensaje", "Archivo de definicion de grafico no encontrado");
    return;
  }
  const DefinitionFile file = readDefinition(definition);
  if (!file.problem.empty()) {
    platform::diagnostic("logo " + definition + ": no se pudo leer (" + file.problem +
                         "); el informe sigue sin logo");
    return;
  }
  logo_ = parseLogoDefinition(file.content);
  if (!logo_) {
    platform::diagnostic("logo " + definition + ": faltan lineas (se esperan cinco)");
    return;
  }
  if (!exists(logo_->image)) stopBox("mensaje", "Archivo de grafico no encontrado");
}

void LogoOverlay::printFirstPage(engine::TPRINTBASE& engine) const { print(engine); }

void LogoOverlay::printAfterPageBreak(engine::TPRINTBASE& engine) const {
  if (repeat_) print(engine);
}

void LogoOverlay::print(engine::TPRINTBASE& engine) const {
  if (!logo_) return;
  // Only the left edge moves with the margin; the right edge stays where the file put it.
  engine.PrintImage(logo_->top, logo_->left + margin_, logo_->bottom, logo_->right, logo_->image);
}

}  // namespace folio::report
