// The menu entry's window: the report and its width, and the only ways out of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui_test_support.h"
#include "support/temp_dir.h"

namespace folio::gui {
namespace {

using folio::testing::InstalledQtUi;

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

class ReportChooserTest : public ::testing::Test {
 protected:
  // Arms `act` before chooseReport, which blocks until the window is left. `act` therefore has to
  // print, cancel or reject, or the watchdog ends the test with a failure.
  std::optional<ChosenReport> choose(std::function<void(QDialog&)> act) {
    folio::testing::whenModalOpens(
        [act = std::move(act)](QWidget& modal) { act(static_cast<QDialog&>(modal)); });
    return ui().chooseReport({"80", "96", "120", "140", "160", "180"});
  }

  InstalledQtUi qtUi;
  folio::testing::ModalWatchdog watchdog;
  folio::testing::TempDir dir;
};

// Finds a child by type and object name together; a child of that name but another type gives
// null.
template <typename Widget>
Widget* child(QDialog& dialog, const char* name) {
  return dialog.findChild<Widget*>(name);
}

TEST_F(ReportChooserTest, OffersTheSixWidthsWith80ChosenAndPrintsOnlyAReadableFile) {
  // The file is really written to disk, because the print button depends on the file being there.
  const std::string report = dir.write("FACTURAS.TXT", "Factura\r\n").string();
  auto chosen = choose([&](QDialog& dialog) {
    folio::testing::saveScreenshot(dialog, "report_chooser");
    EXPECT_EQ(dialog.windowTitle(), "Folioprn: elegir un informe");
    auto* widths = child<QComboBox>(dialog, "width");
    auto* file = child<QLineEdit>(dialog, "file");
    auto* print = child<QPushButton>(dialog, "print");
    // Checks all three pointers at once, before any is used.
    ASSERT_TRUE(widths && file && print);
    ASSERT_EQ(widths->count(), 6);
    EXPECT_EQ(widths->currentText(), "80");
    EXPECT_EQ(widths->itemText(5), "180");
    EXPECT_EQ(print->text(), "Imprimir");
    EXPECT_EQ(child<QPushButton>(dialog, "cancel")->text(), "Cancelar");
    EXPECT_FALSE(print->isEnabled()) << "no file named yet";
    file->setText(QString::fromStdString(dir.file("NOHAY.TXT").string()));
    EXPECT_FALSE(print->isEnabled()) << "a file that is not there";
    file->setText(QString::fromStdString(report));
    EXPECT_TRUE(print->isEnabled());
    // Index 2 of 80, 96, 120, 140, 160, 180 is "120", the width expected below; a result of "80"
    // would mean that the initial choice was returned.
    widths->setCurrentIndex(2);
    // Works only because the button is enabled by now: a disabled button ignores the click and the
    // window would stay open.
    QTest::mouseClick(print, Qt::LeftButton);
  });
  // An ASSERT, since the lines below dereference the optional.
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->file, report);
  EXPECT_EQ(chosen->charactersPerLine, "120");
}

TEST_F(ReportChooserTest, CancelarAndEscapeChooseNothing) {
  const std::string report = dir.write("R.TXT", "x\r\n").string();
  for (const bool escape : {false, true}) {
    auto chosen = choose([&](QDialog& dialog) {
      // A readable file is named first, so that leaving the window has a valid choice to discard.
      child<QLineEdit>(dialog, "file")->setText(QString::fromStdString(report));
      if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else
        QTest::mouseClick(child<QPushButton>(dialog, "cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(chosen) << (escape ? "Escape" : "Cancelar");
  }
}

// The file chooser is Qt's own, so that it speaks Spanish wherever the program runs.
TEST_F(ReportChooserTest, ExaminarOpensQtsFileChooserOnTheReports) {
  auto chosen = choose([&](QDialog& dialog) {
    // Armed from inside the first window's loop, for a second window on top of it. Passing &dialog
    // as `except` keeps a poll from taking the chooser, itself modal, for the file dialog.
    folio::testing::whenModalOpens(
        [](QWidget& modal) {
          auto* files = qobject_cast<QFileDialog*>(&modal);
          ASSERT_NE(files, nullptr);
          EXPECT_EQ(files->windowTitle(), "Elegir el informe");
          EXPECT_TRUE(files->testOption(QFileDialog::DontUseNativeDialog));
          EXPECT_TRUE(files->nameFilters().first().startsWith("Informes ("));
          files->reject();
        },
        &dialog);
    // Doesn't return until the file dialog has been rejected by the lambda above.
    QTest::mouseClick(child<QPushButton>(dialog, "browse"), Qt::LeftButton);
    // Rejecting the file dialog leaves the chooser open, so it needs its own way out.
    dialog.reject();
  });
  EXPECT_FALSE(chosen);
}

}  // namespace
}  // namespace folio::gui
