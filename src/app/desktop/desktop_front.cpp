/*
 * Builds the Qt objects for a run and lets the job continue in this same process.
 */
#include "app/desktop/desktop_front.h"

namespace folio::app {
namespace {

gui::QtText textDrawing(const report::JobOptions& options) {
  return drawsWithQt(options) ? gui::QtText::Maybe : gui::QtText::Never;
}

}  // namespace

std::optional<int> DesktopFront::start(int& argc, char** argv, const report::JobOptions& options) {
  application_ = std::make_unique<gui::Application>(argc, argv, textDrawing(options));
  // Made after the application, and so destroyed before it.
  printing_ = std::make_unique<gui::QtPrinting>();
  return std::nullopt;
}

}  // namespace folio::app
