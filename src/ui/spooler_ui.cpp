/*
 * Stop boxes become a stderr line and, when a callback is set, a notification; other kinds reach
 * the screen.
 */
#include "ui/spooler_ui.h"

#include <string>

#include "platform/diagnostics.h"

namespace folio::gui {

void SpoolerUi::messageBox(BoxKind kind, std::string_view title, std::string_view text) {
  if (kind != BoxKind::Stop) return screen_.messageBox(kind, title, text);
  platform::diagnostic(std::string(title) + ": " + std::string(text));
  if (notify_) notify_(title, text);
}

}  // namespace folio::gui
