/*
 * Settles what one report asks of the engine: most options pass through as read, the spooler
 * overrides those that would show something on screen, and the font face is chosen here.
 */
#include "report/job_setup.h"

#include "platform/fonts.h"

namespace folio::report {
namespace {

// Later tests win, so /TNR with /ARIAL gives Arial. Without its font file, /NOANSI alone stays
// with Courier New.
std::string fontFace(const SetupOptions& options) {
  std::string face = "Courier New";
  if (options.noAnsi && platform::fontFileInstalled("linedraw.ttf")) face = "ms linedraw";
  if (options.timesNewRoman) face = "Times new Roman";
  if (options.arial) face = "Arial";
  return face;
}

}  // namespace

JobSetup jobSetup(const SetupOptions& options, bool spooler) {
  JobSetup setup;
  // "/S" is also satisfied by "/SEL" and "/SPOOL"; the spooler never previews.
  setup.select = options.select;
  setup.preview = options.preview && !spooler;
  setup.paperSize = options.paperSize;
  setup.printer = options.printer;
  setup.landscape = options.landscape;
  setup.proportionalRows = options.proportionalRows;
  setup.visible = !options.hideProgress && !spooler;
  setup.bin = options.bin;
  setup.fontFace = fontFace(options);
  return setup;
}

}  // namespace folio::report
