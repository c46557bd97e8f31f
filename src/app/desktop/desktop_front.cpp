#include "app/desktop/desktop_front.h"

#include "engine/outputs.h"

namespace folio::app {
namespace {

// Only the desktop printers draw text with Qt; the spooler may meet any output in its folder.
gui::QtText textDrawing(const report::JobOptions& options) {
  const bool qtDraws = options.spooler || options.output->drawing == engine::Drawing::Qt;
  return qtDraws ? gui::QtText::Maybe : gui::QtText::Never;
}

}  // namespace

std::optional<int> DesktopFront::start(int& argc, char** argv, const report::JobOptions& options) {
  application_ = std::make_unique<gui::Application>(argc, argv, textDrawing(options));
  printing_ = std::make_unique<gui::QtPrinting>();
  return std::nullopt;
}

}  // namespace folio::app
