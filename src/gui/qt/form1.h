#pragma once
// FORM_1 as the Qt windows and tests see it.
class QSystemTrayIcon;
class QWidget;

namespace folio::gui {

// The handler of the message passes: dispatches what Qt has queued (and a pending termination
// signal); false once FORM_1 has been released.
bool processWindowMessages();

// The main window while it is defined, else nullptr.
QWidget* form1Window();

// The tray shape's notification icon, else nullptr (also without a screen).
QSystemTrayIcon* form1TrayIcon();

}  // namespace folio::gui
