#pragma once
// What the menu entry opens (`folioprn --elegir`): the report file, with a file chooser, and its
// characters per line; "Imprimir" prints it with a preview, "Cancelar" prints nothing.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "ui/ui.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace folio::gui {

class ReportChooser final : public QDialog {
 public:
  explicit ReportChooser(const std::vector<std::string>& widths, QWidget* parent = nullptr);

  // Runs modally; nullopt unless "Imprimir" was pressed, which only a readable file allows.
  std::optional<ChosenReport> run();

 private:
  void browse();
  void updatePrintButton();

  QLineEdit* file_;
  QComboBox* widths_;
  QPushButton* print_;
};

}  // namespace folio::gui
