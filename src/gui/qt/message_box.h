#pragma once
// The program's message boxes: modal to the whole program and kept above other windows, owned by
// the window that is active when they open, with an OK button only.
#include <QString>
#include <functional>

#include "ui/ui.h"

class QMessageBox;

namespace folio::gui {

// Stands in for the person at the screen (tests): the box is built and shown, handed to the hook,
// and taken as answered with OK once the hook returns; no event loop waits for anyone.
using MessageBoxHook = std::function<void(QMessageBox&)>;

void showMessageBox(BoxKind kind, const QString& title, const QString& text,
                    const MessageBoxHook& hook);

}  // namespace folio::gui
