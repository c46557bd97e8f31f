// The print file viewer: window, text box and toolbar, and the TextViewer the back-end drives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QTextEdit>
#include <QToolButton>
#include <string>
#include <vector>

#include "gui/qt/desktop.h"
#include "gui/qt/text_viewer_window.h"
#include "gui_test_support.h"

namespace folio::gui {
namespace {

using folio::testing::InstalledQtUi;

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

// A print file as the text back-end writes it: CR LF rows, an overstrike CR, a form feed,
// the condensed-print byte and a letter of the program's code page.
const std::string kPrintFile = "\x0F\r\nTOTAL\r  TOTAL\r\n\r\nA\xD1o\x0C\rX\nfin";

// Bytes count from 1 and positions from 0. In "AB\r\nCD" byte 5, the C, has A, B and one line
// break before it, so its position is 3; byte 4, the LF, gives 3 as well, because the pair counts
// once. Zero and negative bytes give 0, and a byte past the end gives the end: 9 in "AB" is 2.
TEST(TextBoxPosition, CountsOneCharacterPerLineBreakWhateverItsBytes) {
  struct Case {
    std::string_view content;
    int byte;
    int expected;
  };
  const Case cases[] = {
      {"AB\r\nCD", 1, 0},  {"AB\r\nCD", 3, 2}, {"AB\r\nCD", 4, 3}, {"AB\r\nCD", 5, 3},
      {"AB\r\nCD", 6, 4},  {"A\rB", 3, 2},     {"A\nB", 3, 2},     {"A\fB", 3, 2},
      {"\r\n\r\nX", 5, 2}, {"AB", 0, 0},       {"AB", -4, 0},      {"AB", 9, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textBoxPosition(c.content, c.byte), c.expected) << c.content << " at " << c.byte;
  }
}

// The actions keep a reference to `pressed`, so the vector must outlive the buttons. Cerrar has no
// action: pressing it closes the viewer and records nothing.
std::vector<TextViewerButton> toolbar(std::vector<int>& pressed) {
  auto record = [&pressed](int index) {
    return [&pressed, index](TextViewer&) { pressed.push_back(index); };
  };
  return {
      {"Cerrar", "Cerrar", nullptr},   {"Zoom +", "Zoom +", record(1)},
      {"Zoom -", "Zoom -", record(2)}, {"Imprimir", "Modo de impresi\xF3n: DOSPRINT", record(3)},
      {"Buscar", "Buscar", record(4)}, {"Sig. b\xFAsqueda", "Sig. b\xFAsqueda", record(5)}};
}

class TextViewerTest : public ::testing::Test {
 protected:
  // Opens the viewer on kPrintFile and runs `look` inside it; the viewer is closed by the
  // test's own Cerrar press, or by the watchdog if the test forgets.
  void view(std::vector<TextViewerButton> buttons, std::function<void(QDialog&, QTextEdit&)> look) {
    TextViewerSetup setup{"Vista previa -----> /tmp/T4821.prn DOSPRINT", kPrintFile,
                          std::move(buttons), 5};
    // Armed before runTextViewer, which blocks until the viewer is closed. If "edit_p" is missing,
    // the ASSERT leaves the lambda, `look` never runs, and the watchdog has to close the viewer.
    folio::testing::whenModalOpens([look = std::move(look)](QWidget& modal) {
      auto* text = modal.findChild<QTextEdit*>("edit_p");
      ASSERT_NE(text, nullptr);
      look(static_cast<QDialog&>(modal), *text);
    });
    ui().runTextViewer(setup);
  }

  // Buttons are named by their place in the setup's list, button_0 being Cerrar.
  static QToolButton* toolButton(QDialog& viewer, int index) {
    return viewer.findChild<QToolButton*>(QStringLiteral("button_%1").arg(index));
  }

  InstalledQtUi qtUi;
  folio::testing::ModalWatchdog watchdog;
  std::vector<int> pressed;
};

TEST_F(TextViewerTest, FillsTheDesktopAboveATextBoxShowingThePrintFileAsItIs) {
  view(toolbar(pressed), [](QDialog& viewer, QTextEdit& text) {
    const QRect desktop = desktopRect();
    EXPECT_EQ(viewer.objectName(), "print_preview");
    EXPECT_EQ(viewer.windowTitle(), "Vista previa -----> /tmp/T4821.prn DOSPRINT");
    EXPECT_EQ(viewer.size(), QSize(desktop.width(), desktop.height() - 110));
    EXPECT_EQ(viewer.frameGeometry().center(), desktop.center());
    EXPECT_TRUE(viewer.isModal());

    // The box starts at 42, below the toolbar, and ends at desktop height - 138; with the viewer
    // at desktop height - 110, a strip of 28 pixels stays free under it.
    EXPECT_EQ(text.geometry(), QRect(0, 42, desktop.width() - 5, desktop.height() - 180));
    EXPECT_TRUE(text.isReadOnly());
    EXPECT_EQ(text.font().family(), "Courier New");
    EXPECT_EQ(text.font().pointSize(), 10);
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(Qt::white));
    // CR LF, a lone CR and a lone LF each show as one line break, so the overstruck TOTAL gets a
    // row of its own. The bytes \x0F and \x0C stay in the text, which keeps positions in the box
    // in step with textBoxPosition.
    EXPECT_EQ(text.toPlainText(),
              QString::fromUtf8("\x0F\nTOTAL\n  TOTAL\n\nA\u00D1o\x0C\nX\nfin"));
    folio::testing::saveScreenshot(viewer, "text_viewer");
    toolButton(viewer, 0)->click();
  });
}

TEST_F(TextViewerTest, ToolbarHoldsTheButtonsInOrderAndEachCallsItsAction) {
  view(toolbar(pressed), [](QDialog& viewer, QTextEdit&) {
    const char* captions[] = {"Cerrar",   "Zoom +", "Zoom -",
                              "Imprimir", "Buscar", "Sig. b\u00FAsqueda"};
    // Starts at -1 so that a first button at the left edge, x = 0, still passes.
    int previousRight = -1;
    for (int i = 0; i < 6; ++i) {
      QToolButton* button = toolButton(viewer, i);
      ASSERT_NE(button, nullptr) << i;
      EXPECT_EQ(button->text(), QString::fromUtf8(captions[i]));
      EXPECT_EQ(button->size(), QSize(80, 20));
      // A button's own position is relative to its parent, so it is mapped into the viewer's
      // coordinates before it is compared with the text box's top.
      const QRect at(button->mapTo(&viewer, QPoint(0, 0)), button->size());
      EXPECT_GT(at.left(), previousRight) << "button " << i << " out of order";
      EXPECT_LE(at.bottom(), 42) << "the toolbar lies above the text box";
      previousRight = at.right();
    }
    EXPECT_EQ(toolButton(viewer, 3)->toolTip(),
              QString::fromUtf8("Modo de impresi\u00F3n: DOSPRINT"));
    EXPECT_EQ(toolButton(viewer, 5)->toolTip(), QString::fromUtf8("Sig. b\u00FAsqueda"));
    // Button 3 is pressed twice to show that an action can be repeated. The viewer must still be
    // open afterwards, as only Cerrar closes it.
    for (int i : {3, 3, 1, 2, 4, 5}) toolButton(viewer, i)->click();
    EXPECT_TRUE(viewer.isVisible());
    toolButton(viewer, 0)->click();
    EXPECT_FALSE(viewer.isVisible());
  });
  // An exact match: a press recorded twice, or one recorded for Cerrar, would fail here.
  EXPECT_EQ(pressed, (std::vector<int>{3, 3, 1, 2, 4, 5}));
}

TEST_F(TextViewerTest, TextViewerMovesTheCaretZoomsFocusesAndGovernsNextSearch) {
  auto buttons = toolbar(pressed);
  // Replaces the recording action of Buscar, so that the test gets hold of the TextViewer, which
  // is passed only to actions.
  buttons[4].action = [](TextViewer& viewer) {
    EXPECT_EQ(viewer.content(), kPrintFile);
    viewer.setNextSearchEnabled(false);
    viewer.setCaret(12);  // the second TOTAL, after the overstrike CR and two blanks
    viewer.focusText();
    viewer.setFontSize(viewer.fontSize() + 2);
  };
  view(std::move(buttons), [](QDialog& viewer, QTextEdit& text) {
    EXPECT_EQ(text.textCursor().position(), 0) << "the caret starts at the beginning";
    EXPECT_TRUE(toolButton(viewer, 5)->isEnabled());
    // The click runs the action before it returns, so its effects can be checked straight away.
    toolButton(viewer, 4)->click();
    EXPECT_FALSE(toolButton(viewer, 5)->isEnabled());
    EXPECT_EQ(text.toPlainText().mid(text.textCursor().position(), 5), "TOTAL");
    // Byte 12 has 11 bytes before it, and the CR LF among them counts once while the lone CR
    // counts as one: position 10.
    EXPECT_EQ(text.textCursor().position(), 10);
    EXPECT_EQ(viewer.focusWidget(), &text);
    // The action added 2 to the 10 points the viewer opens with.
    EXPECT_EQ(text.font().pointSize(), 12);
    toolButton(viewer, 0)->click();
  });
}

TEST_F(TextViewerTest, CaretLandsOnTheSameCharacterForEveryByteThatIsNotALineBreak) {
  auto buttons = toolbar(pressed);
  buttons[4].action = [](TextViewer& viewer) {
    // The cast to a reference throws if the viewer is of another type, so the test can't go on
    // with a wrong window.
    auto& window = dynamic_cast<TextViewerWindow&>(viewer);
    auto* text = window.findChild<QTextEdit*>("edit_p");
    const QString shown = text->toPlainText();
    for (size_t i = 0; i < kPrintFile.size(); ++i) {
      // Line break bytes are left out because the box shows a different character, or a single one
      // for the pair.
      if (kPrintFile[i] == '\r' || kPrintFile[i] == '\n') continue;
      // i counts from 0 and setCaret from 1, hence the + 1.
      viewer.setCaret(static_cast<int>(i) + 1);
      // Latin-1 will do here because the one byte above \x7F in kPrintFile, \xD1, is U+00D1 in
      // both encodings. A byte such as \x80, the euro sign in the program's code page, would need
      // another conversion.
      const QString expected = QString::fromLatin1(&kPrintFile[i], 1);
      EXPECT_EQ(shown.mid(text->textCursor().position(), 1), expected) << "byte " << i + 1;
    }
  };
  view(std::move(buttons), [](QDialog& viewer, QTextEdit&) {
    toolButton(viewer, 4)->click();
    toolButton(viewer, 0)->click();
  });
}

TEST_F(TextViewerTest, AnActionMayAskForTextInANestedBox) {
  std::optional<std::string> answer;
  auto buttons = toolbar(pressed);
  buttons[4].action = [&answer](TextViewer&) {
    answer = ui().inputBox("Texto: ", "Cadena a buscar");
  };
  view(std::move(buttons), [](QDialog& viewer, QTextEdit&) {
    // The viewer is modal too, so it is passed as `except`; otherwise a poll could take it for the
    // input box.
    folio::testing::whenModalOpens(
        [](QWidget& box) {
          auto* input = qobject_cast<QInputDialog*>(&box);
          ASSERT_NE(input, nullptr);
          input->setTextValue("total");
          input->accept();
        },
        &viewer);
    // Returns only after the input box has been accepted, since the action waits in inputBox. By
    // then `answer` is set, and Cerrar can close the viewer.
    toolButton(viewer, 4)->click();
    toolButton(viewer, 0)->click();
  });
  EXPECT_EQ(answer, std::optional<std::string>("total"));
}

}  // namespace
}  // namespace folio::gui
