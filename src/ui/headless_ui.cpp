/*
 * Answers the program's dialogs where there is no screen: each call hands one message to the
 * diagnostics and returns at once, so no job waits for a user. A text box yields empty text, and a
 * list yields its preselected entry or else its first.
 */
#include "ui/headless_ui.h"

#include <string>

#include "platform/ansi_text.h"
#include "platform/diagnostics.h"

namespace folio::gui {

void HeadlessUi::messageBox(BoxKind, std::string_view title, std::string_view text) {
  std::string line(title);
  line += ": ";
  line += text;
  platform::diagnostic(line);
}

std::optional<std::string> HeadlessUi::inputBox(std::string_view prompt, std::string_view title) {
  const std::string& kNoScreen = " (sin pantalla: texto vacío)"_ansi;
  platform::diagnostic(std::string(title) + ": " + std::string(prompt) + std::string(kNoScreen));
  // An engaged optional, not nullopt: the caller sees a box answered with empty text.
  return std::string();
}

ListChoice HeadlessUi::chooseFromList(const ListDialogSetup& setup) {
  ListChoice choice{DialogOutcome::Ok, -1};
  // An empty list keeps -1, though the outcome is still Ok. A preselected index must lie within
  // items, as it is used unchecked below.
  if (!setup.items.empty()) choice.index = setup.preselected.value_or(0);
  std::string line = setup.title + ": ";
  const std::string& kEmptyList = "(lista vacía)"_ansi;
  line +=
      choice.index >= 0 ? setup.items[static_cast<size_t>(choice.index)] : std::string(kEmptyList);
  // Said as it is taken: the preselected entry (the default printer, say) when there is one.
  line += setup.preselected ? " (sin pantalla: opción preseleccionada)"_ansi
                            : " (sin pantalla: primera opción)"_ansi;
  platform::diagnostic(line);
  return choice;
}

void HeadlessUi::runTextViewer(const TextViewerSetup& setup) {
  platform::diagnostic(setup.title + " (sin pantalla: visor omitido)");
}

}  // namespace folio::gui
