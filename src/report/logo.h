#pragma once
// The logo overlay: an image in a rectangle of the first page (/GRA), and of every page with MUL,
// named with its rectangle in a small definition file (LOGO.DAT unless the option string names
// another between two "!").
#include <optional>
#include <string>
#include <string_view>

#include "engine/tprintbase.h"
#include "report/job_options.h"

namespace folio::report {

struct LogoDefinition {
  std::string image;  // WARCG, as written
  double top = 0;     // WFI
  double left = 0;    // WCI
  double bottom = 0;  // WFF
  double right = 0;   // WCF
};

// The five values of a definition file's content; nullopt with fewer than five complete lines.
std::optional<LogoDefinition> parseLogoDefinition(std::string_view content);

// The definition file name (WARCHDG) the options name; warns when the string held exactly one
// "!".
std::string logoDefinitionName(const LogoOptions& options);

class LogoOverlay {
 public:
  // Reads the definition for this report (with its messages); does nothing without /GRA.
  LogoOverlay(const LogoOptions& options, double margin);

  void printFirstPage(engine::TPRINTBASE& engine) const;
  void printAfterPageBreak(engine::TPRINTBASE& engine) const;  // only with /GRA and MUL
  bool repeats() const { return repeat_ && logo_.has_value(); }

 private:
  void print(engine::TPRINTBASE& engine) const;

  std::optional<LogoDefinition> logo_;
  double margin_ = 0;
  bool repeat_ = false;
};

}  // namespace folio::report
