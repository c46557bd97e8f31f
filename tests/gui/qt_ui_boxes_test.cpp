// The message boxes and the input box of the Qt Ui.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "gui_test_support.h"

namespace folio::gui {
namespace {

using folio::testing::InstalledQtUi;

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

// Pairs a kind of the program's own with the Qt icon its box must show.
struct BoxCase {
  BoxKind kind;
  QMessageBox::Icon icon;
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {
 protected:
  InstalledQtUi qtUi;
};

TEST_P(MessageBoxes, ShowTheTextUnchangedWithOkOnlyModalAboveTheOtherWindows) {
  bool seen = false;
  // The hook receives the box already visible, and messageBox then returns without an OK press.
  // That is why this fixture needs neither whenModalOpens nor a watchdog.
  qtUi->setMessageBoxHook([&](QMessageBox& box) {
    seen = true;
    EXPECT_EQ(box.icon(), GetParam().icon);
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Impresi\u00F3n Vanto"));
    // The tags and the two trailing blanks must survive as typed, and the byte \x80 must become
    // the euro sign, U+20AC.
    EXPECT_EQ(box.text(), QString::fromUtf8("<b>1 \u20AC</b>  "));
    // With automatic detection Qt could take <b> for rich text and hide the tags.
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    // An ASSERT, because the next line reads buttons()[0].
    ASSERT_EQ(box.buttons().size(), 1);
    EXPECT_EQ(box.standardButton(box.buttons()[0]), QMessageBox::Ok);
    EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(box.isVisible());
  });
  ui().messageBox(GetParam().kind, "Impresi\xF3n Vanto", "<b>1 \x80</b>  ");
  // Without this, a hook that was never called would leave the expectations above unrun and the
  // test green.
  EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, MessageBoxes,
                         ::testing::Values(BoxCase{BoxKind::Information, QMessageBox::Information},
                                           BoxCase{BoxKind::Stop, QMessageBox::Critical}));

TEST(MessageBoxOwner, IsTheWindowActiveWhenTheBoxOpens) {
  InstalledQtUi qtUi;
  QWidget owner;
  owner.show();
  owner.activateWindow();
  // Activation arrives through the event loop, so the test waits up to 2 seconds for it. A box
  // opened earlier might find no active window to belong to.
  ASSERT_TRUE(folio::testing::processEventsUntil(
      [&] { return QApplication::activeWindow() == &owner; }, 2000));
  QWidget* parent = nullptr;
  // The parent is noted inside the hook, while the box is sure to exist.
  qtUi->setMessageBoxHook([&](QMessageBox& box) { parent = box.parentWidget(); });
  ui().messageBox(BoxKind::Stop, "Error", "x");
  EXPECT_EQ(parent, &owner);
}

TEST(MessageBoxWithoutHook, WaitsUntilOkIsPressed) {
  InstalledQtUi qtUi;
  folio::testing::ModalWatchdog watchdog;
  bool answered = false;
  // Armed before messageBox, which blocks here because no hook is set; the click on OK is what
  // lets it return.
  folio::testing::whenModalOpens([&](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr);
    answered = true;
    box->button(QMessageBox::Ok)->click();
  });
  ui().messageBox(BoxKind::Information, "Informaci\xF3n", "B\xFAsqueda finalizada.");
  EXPECT_TRUE(answered);
}

class InputBox : public ::testing::Test {
 protected:
  InstalledQtUi qtUi;
  folio::testing::ModalWatchdog watchdog;
};

TEST_F(InputBox, ShowsPromptAndTitleAndReturnsTheTypedTextInTheProgramsCodePage) {
  folio::testing::whenModalOpens([](QWidget& modal) {
    auto* dialog = qobject_cast<QInputDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Cadena a buscar");
    EXPECT_EQ(dialog->labelText(), "Texto: ");
    dialog->setTextValue(QString::fromUtf8("a\u00F1o \u20AC"));
    dialog->accept();
  });
  // The dialog holds Unicode and the caller gets single bytes: U+00F1 comes back as \xF1 and
  // U+20AC as \x80.
  EXPECT_EQ(ui().inputBox("Texto: ", "Cadena a buscar"), std::optional<std::string>("a\xF1o \x80"));
}

TEST_F(InputBox, CancelledOrClosedGivesNothing) {
  folio::testing::whenModalOpens([](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
  EXPECT_EQ(ui().inputBox("Texto: ", "Cadena a buscar"), std::nullopt);
  // Each whenModalOpens call answers one window, so the second box needs its own. Both ways out
  // give nullopt, which a caller can tell from an empty text.
  folio::testing::whenModalOpens([](QWidget& modal) { modal.close(); });
  EXPECT_EQ(ui().inputBox("Texto: ", "Cadena a buscar"), std::nullopt);
}

// On a screen a box is not seen by the script that started the program, nor by a journal.
TEST(FailureOnScreen, IsTheBoxAndOneStderrLine) {
  for (BoxKind kind : {BoxKind::Stop, BoxKind::Information}) {
    InstalledQtUi qtUi;
    bool shown = false;
    qtUi->setMessageBoxHook([&](QMessageBox&) { shown = true; });
    ::testing::internal::CaptureStderr();
    // The \r inside the text must turn into a blank, or the message would not stay on one stderr
    // line.
    reportFailure("Folioprn V1.9", "Archivo A.TXT\rno encontrado", kind);
    // Qt's offscreen platform may add notes of its own after the line.
    EXPECT_TRUE(::testing::internal::GetCapturedStderr().starts_with(
        "folioprn: Folioprn V1.9: Archivo A.TXT no encontrado\n"));
    EXPECT_TRUE(shown);
  }
}

}  // namespace
}  // namespace folio::gui
