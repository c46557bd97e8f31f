/*
 * Reads the system paper's name and size in points from libpaper, between its paperinit and
 * paperdone calls.
 */
#include "platform/paper.h"

#include <paper.h>

#include <cstdlib>

namespace folio::platform {

SystemPaper systemPaper() {
  SystemPaper paper;
  paperinit();
  char* name = systempapername();
  paper.name = name ? name : defaultpapername();
  if (const struct paper* info = paperinfo(paper.name.c_str())) {
    paper.widthPoints = paperpswidth(info);
    paper.heightPoints = paperpsheight(info);
  }
  // systempapername allocates its result; free accepts null.
  std::free(name);
  paperdone();
  return paper;
}

}  // namespace folio::platform
