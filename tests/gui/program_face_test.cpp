// The program as the desktop sees it: Qt's own buttons in Spanish, the icon on every window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <clocale>
#include <cstdio>
#include <vector>

#include "gui_test_support.h"

namespace folio::gui {
namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

TEST(ProgramFace, QtsOwnButtonsReadSpanish) {
  QMessageBox box(QMessageBox::Information, "t", "x", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "Aceptar");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Cancelar");
}

// The English words of Qt's own dialogs that a Spanish user must never meet, whatever the
// system's locale (the tests run under C.UTF-8).
std::vector<QString> englishWords(QWidget& dialog) {
  static const QStringList kEnglish = {"OK",     "Cancel", "Pages",      "Folder",     "Print",
                                       "Copies", "Save",   "File name:", "Properties", "Options"};
  std::vector<QString> found;
  auto check = [&](QString text) {
    text.remove('&');
    if (kEnglish.contains(text.trimmed())) found.push_back(text);
  };
  for (auto* label : dialog.findChildren<QLabel*>()) check(label->text());
  for (auto* button : dialog.findChildren<QAbstractButton*>()) check(button->text());
  for (auto* box : dialog.findChildren<QGroupBox*>()) check(box->title());
  for (auto* tabs : dialog.findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) check(tabs->tabText(i));
  return found;
}

TEST(ProgramFace, QtsPrintAndSaveDialogsReadSpanish) {
  QPrinter printer;
  QPrintDialog print(&printer);
  print.show();
  EXPECT_EQ(englishWords(print), std::vector<QString>{});
  folio::testing::saveScreenshot(print, "print_dialog");
  print.hide();
  QFileDialog save(nullptr, "Guardar");
  save.setOption(QFileDialog::DontUseNativeDialog);
  save.setAcceptMode(QFileDialog::AcceptSave);
  save.show();
  EXPECT_EQ(englishWords(save), std::vector<QString>{});
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Carpeta");
  folio::testing::saveScreenshot(save, "save_dialog");
}

// Qt sets every category from the user's locale; the numbers the program writes keep their
// full stop.
TEST(ProgramFace, NumbersKeepTheCLocale) {
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char number[16];
  std::snprintf(number, sizeof number, "%.2f", 1.5);
  EXPECT_STREQ(number, "1.50");
}

TEST(ProgramFace, EveryWindowCarriesTheProgramIcon) {
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  QWidget window;
  EXPECT_FALSE(window.windowIcon().availableSizes().isEmpty());
}

}  // namespace
}  // namespace folio::gui
