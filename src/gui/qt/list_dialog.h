#pragma once
// The port and printer choice: one drop-down list, OK and Cancelar, centred on the screen.
#include <QDialog>

#include "ui/ui.h"

class QComboBox;
class QPushButton;

namespace folio::gui {

class ListDialog final : public QDialog {
 public:
  explicit ListDialog(const ListDialogSetup& setup, QWidget* parent = nullptr);

  // Runs modally. OK gives the selected entry (-1 with an empty list or no selection), the
  // Cancelar button Cancel, and the window frame or Escape Closed, which changes nothing.
  ListChoice run();

 private:
  QComboBox* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
  DialogOutcome outcome_ = DialogOutcome::Closed;
};

}  // namespace folio::gui
