#include "ui/ui.h"

#include <string>

#include "platform/diagnostics.h"
#include "ui/headless_ui.h"

namespace folio::gui {
namespace {

Ui*& current() {
  static HeadlessUi fallback;
  static Ui* installed = &fallback;
  return installed;
}

}  // namespace

Ui& ui() { return *current(); }

void installUi(Ui* ui) {
  static HeadlessUi fallback;
  current() = ui ? ui : &fallback;
}

void reportFailure(std::string_view title, std::string_view text, BoxKind kind) {
  // A headless box is itself the stderr line; a box on screen is not seen by a calling script.
  if (!ui().boxesOnStderr(kind))
    platform::diagnostic(std::string(title) + ": " + std::string(text));
  ui().messageBox(kind, title, text);
}

}  // namespace folio::gui
