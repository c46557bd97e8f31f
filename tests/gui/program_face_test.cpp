// The program as the desktop sees it: Qt's own buttons in Spanish, the icon on every window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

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

TEST(ProgramFace, EveryWindowCarriesTheProgramIcon) {
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  QWidget window;
  EXPECT_FALSE(window.windowIcon().availableSizes().isEmpty());
}

}  // namespace
}  // namespace folio::gui
