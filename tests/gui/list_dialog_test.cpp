// The port and printer choice dialog: its geometry and the three ways out of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "gui/qt/desktop.h"
#include "gui_test_support.h"

namespace folio::gui {
namespace {

using folio::testing::InstalledQtUi;

// Registered during static initialisation, because GoogleTest wants its environments before
// RUN_ALL_TESTS. GoogleTest takes ownership of the object, and the constant exists only to make
// the call happen.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

// Three entries, so the valid indices are 0 to 2; nullopt preselects nothing. The \xF3 is one byte
// in the program's code page, not UTF-8.
ListDialogSetup portDialog(std::optional<int> preselected = 0) {
  return {"Seleccione la impresora",
          {"LPT1:, Epson LX-300", "USB001, Impresi\xF3n oficina", "cups:caja, Caja"},
          preselected,
          "OK",
          "Cancelar"};
}

class ListDialogTest : public ::testing::Test {
 protected:
  // Arms the answer first, because chooseFromList returns only once the dialog has been left.
  // `act` runs inside the dialog's loop and must end the dialog itself; if it doesn't, the
  // watchdog closes it and fails the test. The cast is unchecked and relies on the modal window
  // being a QDialog.
  ListChoice choose(const ListDialogSetup& setup, std::function<void(QDialog&)> act) {
    folio::testing::whenModalOpens(
        [act = std::move(act)](QWidget& modal) { act(static_cast<QDialog&>(modal)); });
    return ui().chooseFromList(setup);
  }

  InstalledQtUi qtUi;
  folio::testing::ModalWatchdog watchdog;
};

// Looks the button up by object name, not caption; the result is null when there is no such child.
QPushButton* button(QDialog& dialog, const char* name) {
  return dialog.findChild<QPushButton*>(name);
}
QComboBox* list(QDialog& dialog) { return dialog.findChild<QComboBox*>("list"); }

TEST_F(ListDialogTest, IsLaidOutAsThePortDialogCentredWithFocusOnOk) {
  choose(portDialog(), [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Seleccione la impresora");
    EXPECT_EQ(dialog.size(), QSize(345, 100)) << "below the title bar";
    EXPECT_EQ(dialog.frameGeometry().center(), desktopRect().center());
    QComboBox* combo = list(dialog);
    // A failed ASSERT returns from this lambda only. The dialog then stays open until the watchdog
    // closes it.
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->pos(), QPoint(10, 15));
    EXPECT_EQ(combo->width(), 320);
    ASSERT_EQ(combo->count(), 3);
    // The byte \xF3 handed over in portDialog has to arrive as U+00F3, which shows that entries
    // are converted from the code page.
    EXPECT_EQ(combo->itemText(1), QString::fromUtf8("USB001, Impresi\u00F3n oficina"));
    EXPECT_EQ(combo->currentIndex(), 0);
    QPushButton* ok = button(dialog, "ok");
    QPushButton* cancel = button(dialog, "cancel");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(cancel->text(), "Cancelar");
    EXPECT_EQ(ok->pos(), QPoint(65, 53));
    EXPECT_EQ(cancel->pos(), QPoint(175, 53));
    // focusWidget() names the child that holds the focus within this window, so the check doesn't
    // depend on the window being active.
    EXPECT_EQ(dialog.focusWidget(), ok);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(dialog.isModal());
    folio::testing::saveScreenshot(dialog, "port_dialog");
    // Lets chooseFromList return; the result is ignored here, since only the layout is under test.
    dialog.reject();
  });
}

// One way out of the dialog: the entry preselected, what the user does, and the outcome and index
// that must come back.
struct OutcomeCase {
  const char* name;
  std::optional<int> preselected;
  std::function<void(QDialog&)> act;
  ListChoice expected;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface and not through TestWithParam, which would bring in a second Test base.
class ListDialogOutcomes : public ListDialogTest,
                           public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ListDialogOutcomes, TellHowTheDialogWasLeft) {
  const OutcomeCase& c = GetParam();
  const ListChoice choice = choose(portDialog(c.preselected), c.act);
  EXPECT_EQ(choice.outcome, c.expected.outcome);
  EXPECT_EQ(choice.index, c.expected.index);
}

// The index counts only together with Ok: the Cancel and Closed rows preselect entry 0 and still
// expect -1. Ok can carry -1 too, when nothing is selected, so a caller can't take Ok as proof of
// an entry. The last argument turns each row's name into the test's name, which must therefore be
// unique and a valid identifier part.
INSTANTIATE_TEST_SUITE_P(
    AllWaysOut, ListDialogOutcomes,
    ::testing::Values(OutcomeCase{"OkOnThePreselectedEntry",
                                  2,
                                  [](QDialog& d) { button(d, "ok")->click(); },
                                  {DialogOutcome::Ok, 2}},
                      OutcomeCase{"OkAfterChoosingAnother",
                                  0,
                                  [](QDialog& d) {
                                    // Moves from the preselected 0 to 1, and 1 must come back: the
                                    // answer is the current entry, not the one preselected.
                                    list(d)->setCurrentIndex(1);
                                    button(d, "ok")->click();
                                  },
                                  {DialogOutcome::Ok, 1}},
                      OutcomeCase{"EnterPressesOk",
                                  1,
                                  [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); },
                                  {DialogOutcome::Ok, 1}},
                      OutcomeCase{"OkWithNothingSelected",
                                  std::nullopt,
                                  [](QDialog& d) { button(d, "ok")->click(); },
                                  {DialogOutcome::Ok, -1}},
                      OutcomeCase{"Cancelar",
                                  0,
                                  [](QDialog& d) { button(d, "cancel")->click(); },
                                  {DialogOutcome::Cancel, -1}},
                      OutcomeCase{"ClosedByTheFrame",
                                  0,
                                  [](QDialog& d) { d.close(); },
                                  {DialogOutcome::Closed, -1}},
                      OutcomeCase{"EscapeIsLikeTheFrame",
                                  0,
                                  [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
                                  {DialogOutcome::Closed, -1}}),
    [](const ::testing::TestParamInfo<OutcomeCase>& row) { return std::string(row.param.name); });

TEST_F(ListDialogTest, EmptyListOkGivesNoEntry) {
  ListDialogSetup setup = portDialog();
  // The preselection stays 0, which an empty list can't satisfy, so the setup also covers an index
  // that has become out of range.
  setup.items.clear();
  const ListChoice choice = choose(setup, [](QDialog& d) {
    EXPECT_EQ(list(d)->count(), 0);
    button(d, "ok")->click();
  });
  EXPECT_EQ(choice.outcome, DialogOutcome::Ok);
  EXPECT_EQ(choice.index, -1);
}

TEST_F(ListDialogTest, PreselectionOutsideTheListSelectsNothing) {
  // With indices 0 to 2, a 7 must give -1; it isn't clamped to the last entry.
  choose(portDialog(7), [](QDialog& d) {
    EXPECT_EQ(list(d)->currentIndex(), -1);
    d.reject();
  });
}

}  // namespace
}  // namespace folio::gui
