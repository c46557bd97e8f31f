#pragma once
// How the program looks to the desktop beyond its own windows: its icon on every window it
// opens, and Qt's own texts (the buttons of its boxes and dialogs, its context menus) in
// Spanish like everything else the program says.
namespace folio::gui {

// Needs the QApplication.
void setProgramIcon();

// Qt's Spanish translations from the folder Qt was built with (Debian's qt6-translations-l10n),
// whatever the system's locale, and ours for the few texts they lack; false, leaving Qt's
// English for most texts, when they are not installed.
bool loadQtSpanish();

}  // namespace folio::gui
