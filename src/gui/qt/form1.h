#pragma once
// FORM_1 as the Qt windows and tests see it.
#include <QString>
#include <functional>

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

// Called with each notification the tray icon shows (tests).
using TrayMessageHook = std::function<void(const QString& title, const QString& text)>;
void setTrayMessageHook(TrayMessageHook hook);

}  // namespace folio::gui
