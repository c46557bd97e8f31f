#pragma once
// What the option string asks of the print engine for one report.
#include <optional>
#include <string>

#include "report/job_options.h"

namespace folio::report {

struct JobSetup {
  bool select = false;                 // lSelect
  bool preview = false;                // lPreview
  bool landscape = false;              // LLANDSCAPE
  std::optional<int> paperSize;        // NPAPERSIZE
  std::optional<std::string> printer;  // CPRINTERTOV
  bool visible = true;                 // LVISIBLE
  std::optional<int> bin;              // NBIN
  bool proportionalRows = false;       // /NOFIXED
  std::string fontFace;                // CFONTN
};

JobSetup jobSetup(const SetupOptions& options, bool spooler);

}  // namespace folio::report
