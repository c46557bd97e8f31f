#pragma once
// The system's paper, as libpaper says it (PAPERSIZE, PAPERCONF, /etc/papersize, else its
// default): the Linux form of "the printer's paper" for outputs that are asked for none.
#include <string>

namespace folio::platform {

struct SystemPaper {
  std::string name;  // libpaper's, in lower case: "a4", "letter", ...
  double widthPoints = 595.28;
  double heightPoints = 841.89;
};

// A name libpaper does not know falls back to A4's size, under the name given.
SystemPaper systemPaper();

}  // namespace folio::platform
