/*
 * Reads a logo's definition and draws it on a report's pages. The constructor does the file work
 * once and keeps the parsed definition, and the print calls only replay it. When no logo is asked
 * for, or its definition cannot be found, read or parsed, nothing is kept and those calls do
 * nothing, so the report goes on without it.
 */
#include "report/logo.h"

#include <filesystem>

#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "platform/settings_file.h"
#include "report/options.h"
#include "ui/ui.h"

namespace folio::report {
namespace {

// A blank line counts as 0 rather than as a failure.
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

}  // namespace

// Expects the image name, then top, left, bottom and right, one per line. The fifth line needs its
// LF too, or the whole definition is refused; anything after it is ignored.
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
  // With CRLF line ends the CR would otherwise become part of the file name.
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
  const auto file = platform::readSettingsFile(platform::resolvePath(definition));
  if (!file) {
    platform::diagnostic("logo " + definition + ": no se pudo leer (" + file.message() +
                         "); el informe sigue sin logo");
    return;
  }
  logo_ = parseLogoDefinition(*file);
  if (!logo_) {
    platform::diagnostic("logo " + definition + ": faltan lineas (se esperan cinco)");
    return;
  }
  // A missing image is reported once here, but logo_ is kept, so each print call still hands the
  // name to the engine.
  if (!exists(logo_->image)) stopBox("mensaje", "Archivo de grafico no encontrado");
}

void LogoOverlay::printFirstPage(engine::TPRINTBASE& engine) const { print(engine); }

// Does nothing unless MUL was given with /GRA, since repeat_ is set only after the print option is
// checked.
void LogoOverlay::printAfterPageBreak(engine::TPRINTBASE& engine) const {
  if (repeat_) print(engine);
}

// With left 2, right 20 and a margin of 5, the image spans columns 7 to 20.
void LogoOverlay::print(engine::TPRINTBASE& engine) const {
  if (!logo_) return;
  // Only the left edge moves with the margin; the right edge stays where the file put it.
  engine.PrintImage(logo_->top, logo_->left + margin_, logo_->bottom, logo_->right, logo_->image);
}

}  // namespace folio::report
