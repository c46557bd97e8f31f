#include "report/job_setup.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/fonts.h"
#include "report/options.h"
#include "report/paper_names.h"

namespace folio::report {
namespace {

std::string fontFace(std::string_view options) {
  std::string face = "Courier New";
  if (hasOption(options, "/NOANSI") && platform::fontFileInstalled("linedraw.ttf"))
    face = "ms linedraw";
  if (hasOption(options, "/TNR")) face = "Times new Roman";
  if (hasOption(options, "/ARIAL")) face = "Arial";
  return face;
}

}  // namespace

JobSetup jobSetup(std::string_view options, bool spooler) {
  JobSetup setup;
  // "/S" is also satisfied by "/SEL" and "/SPOOL"; the spooler never previews.
  setup.select = hasOption(options, "/S");
  setup.preview = hasOption(options, "/PRE") && !spooler;
  if (hasOption(options, "/PAPERSIZE"))
    setup.paperSize = paperSizeNumber(platform::upperAscii(textBetween(options, "{", "}")));
  if (hasOption(options, "/IMP")) {
    std::string printer = platform::upperAscii(textBetween(options, "IMP[", "]"));
    std::replace(printer.begin(), printer.end(), '_', ' ');
    setup.printer = printer;
  }
  setup.landscape = hasOption(options, "/APA");
  setup.proportionalRows = hasOption(options, "/NOFIXED");
  setup.visible = !hasOption(options, "/NOVER") && !spooler;
  if (hasOption(options, "/BIN")) setup.bin = static_cast<int>(numberAfter(options, "/BIN", 3));
  setup.fontFace = fontFace(options);
  return setup;
}

}  // namespace folio::report
