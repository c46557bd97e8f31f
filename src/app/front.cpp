#include "app/front.h"

#include "engine/outputs.h"

namespace folio::app {

// Only the desktop printers draw text with Qt; the spooler may meet any output in its folder,
// and has its notification icon.
bool drawsWithQt(const report::JobOptions& options) {
  return options.spooler || options.output->drawing == engine::Drawing::Qt;
}

}  // namespace folio::app
