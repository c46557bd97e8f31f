/*
 * Asks for a report file and a line width in one modal form and hands both back as text. The
 * constructor builds the fields and ties them together by signals: browsing only fills in the
 * path, and every change of the path rechecks the file and switches the print button. run() then
 * shows the form and reads the fields after it closes.
 */
#include "gui/qt/report_chooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt/desktop.h"

namespace folio::gui {
namespace {

// The names DOS programs give their reports first, then everything: many have no extension.
const char* const kReportFilter =
    "Informes (*.txt *.TXT *.prn *.PRN *.lst *.LST);;Todos los archivos (*)";

}  // namespace

ReportChooser::ReportChooser(const std::vector<std::string>& widths, QWidget* parent)
    : QDialog(parent),
      file_(new QLineEdit(this)),
      widths_(new QComboBox(this)),
      print_(new QPushButton(QStringLiteral("Imprimir"), this)) {
  setWindowTitle(QStringLiteral("Folioprn: elegir un informe"));
  setWindowModality(Qt::ApplicationModal);

  file_->setObjectName("file");
  file_->setMinimumWidth(360);
  auto* browse = new QPushButton(QStringLiteral("Examinar…"), this);
  browse->setObjectName("browse");
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_);
  fileRow->addWidget(browse);

  widths_->setObjectName("width");
  for (const std::string& width : widths) widths_->addItem(QString::fromStdString(width));
  // With no widths the index is -1, and updatePrintButton() then keeps "Imprimir" off whatever the
  // file.
  widths_->setCurrentIndex(widths.empty() ? -1 : 0);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Informe:"), fileRow);
  form->addRow(QStringLiteral("Caracteres por línea:"), widths_);

  auto* buttons = new QDialogButtonBox(this);
  print_->setObjectName("print");
  print_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
  cancel->setObjectName("cancel");
  buttons->addButton(print_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(browse, &QPushButton::clicked, this, &ReportChooser::browse);
  connect(file_, &QLineEdit::textChanged, this, &ReportChooser::updatePrintButton);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The path starts empty and no textChanged has fired yet, so this first call is what disables
  // the button.
  updatePrintButton();
  centreOnDesktop(*this);
}

// Qt's own dialog rather than the desktop's: it speaks the program's language wherever it runs.
void ReportChooser::browse() {
  // A path already entered opens the dialog in its folder: `docs/a.txt` under `/home` gives
  // `/home/docs`.
  const QString start =
      file_->text().isEmpty() ? QDir::currentPath() : QFileInfo(file_->text()).absolutePath();
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Elegir el informe"),
                                                      start, QString::fromLatin1(kReportFilter),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
  // A cancelled dialog returns an empty string, which must not wipe the earlier path.
  if (!chosen.isEmpty()) file_->setText(chosen);
}

void ReportChooser::updatePrintButton() {
  const QFileInfo info(file_->text());
  print_->setEnabled(!file_->text().isEmpty() && info.isFile() && info.isReadable() &&
                     widths_->currentIndex() >= 0);
}

std::optional<ChosenReport> ReportChooser::run() {
  // accept() is a public slot, so an accepted result alone does not prove that the button was
  // enabled.
  if (exec() != QDialog::Accepted || !print_->isEnabled()) return std::nullopt;
  // Made absolute, a relative path still names the same file if the working directory changes
  // later.
  return ChosenReport{QFileInfo(file_->text()).absoluteFilePath().toStdString(),
                      widths_->currentText().toStdString()};
}

}  // namespace folio::gui
