/*
 * Answers the program's dialogs without a screen: each call writes one diagnostic line and returns
 * at once instead of waiting for a person.
 */
#include "gui/headless_ui.h"

#include <string>

#include "platform/diagnostics.h"

namespace folio::gui {

void HeadlessUi::messageBox(BoxKind, std::string_view title, std::string_view text) {
  std::string line(title);
  line += ": ";
  line += text;
  platform::diagnostic(line);
}

std::optional<std::string> HeadlessUi::inputBox(std::string_view prompt, std::string_view title) {
  constexpr std::string_view kNoScreen = " (sin pantalla: texto vac\xED" "o)";
  platform::diagnostic(std::string(title) + ": " + std::string(prompt) + std::string(kNoScreen));
  // Empty text, not nullopt, is the answer.
  return std::string();
}

ListChoice HeadlessUi::chooseFromList(const ListDialogSetup& setup) {
  ListChoice choice{DialogOutcome::Ok, -1};
  // Without a preselection the first entry, 0, is taken; an empty list keeps -1, though the
  // outcome stays Ok.
  if (!setup.items.empty()) choice.index = setup.preselected.value_or(0);
  std::string line = setup.title + ": ";
  // The literal is split because "a" is a hex digit and would be read into the escape.
  constexpr std::string_view kEmptyList = "(lista vac\xED" "a)";
  line += choice.index >= 0 ? setup.items[static_cast<size_t>(choice.index)]
                            : std::string(kEmptyList);
  line += " (sin pantalla: primera opci\xF3" "n)";
  platform::diagnostic(line);
  return choice;
}

void HeadlessUi::runTextViewer(const TextViewerSetup& setup) {
  platform::diagnostic(setup.title + " (sin pantalla: visor omitido)");
}

}  // namespace folio::gui
