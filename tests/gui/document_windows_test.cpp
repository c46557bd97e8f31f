// The engine's document windows: _vanto_winreport, the blinking progress window, and
// _modalhide, the mark of an open document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "gui/qt/desktop.h"
#include "gui/qt/form1.h"
#include "gui/qt/progress_window.h"
#include "gui_test_support.h"

namespace folio::gui {
namespace {

using folio::testing::InstalledQtUi;

// Opens the two document windows through ui() and checks the Qt widgets behind them through the
// installed InstalledQtUi. Each fixture owns its own installation and closes its window on the way
// out, so a test that stops at a fatal assertion leaves nothing open. Blinking is checked against
// the real one-second timer, so those tests have to process events and take seconds.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

class ProgressWindowTest : public ::testing::Test {
 protected:
  // The destructor body runs before the member qtUi is destroyed, so the window closes while its
  // owner still exists. Tests that have already closed it come through here too.
  ~ProgressWindowTest() override { qtUi->closeProgressWindow(); }

  // Call this only after openProgressWindow, because progressWindow() is null before it. The
  // result is null when no child label has that object name.
  QLabel* label(const char* name) { return qtUi->progressWindow()->findChild<QLabel*>(name); }

  InstalledQtUi qtUi;
};

TEST_F(ProgressWindowTest, HoldsFrameTitlePictureAndLabelsCentredOnTheScreen) {
  ui().openProgressWindow("Impresi\xF3n Vanto", true);
  ProgressWindow* window = qtUi->progressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(folio::testing::topLevelNamed("_vanto_winreport"), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Impresi\u00F3n Vanto"));
  EXPECT_EQ(window->size(), QSize(400, 120));
  EXPECT_EQ(window->frameGeometry().center(), desktopRect().center());

  auto* frame = window->findChild<QFrame*>("frame");
  ASSERT_NE(frame, nullptr);
  // Leaves a margin of 5 on all sides: 5 + 390 + 5 = 400 wide and 5 + 110 + 5 = 120 high.
  EXPECT_EQ(frame->geometry(), QRect(5, 5, 390, 110));
  QLabel* picture = label("picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->geometry(), QRect(195, 15, 25, 30));
  EXPECT_EQ(picture->pixmap().size(), QSize(25, 30)) << "the printer picture is not in the program";
  QLabel* dots = label("dots");
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(dots->text(), "......");
  EXPECT_EQ(dots->pos(), QPoint(225, 22));
  EXPECT_EQ(dots->font().family(), "Courier New");
  EXPECT_EQ(dots->font().pointSize(), 10);
  QLabel* message = label("message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), QString::fromUtf8("Impresi\u00F3n Vanto"));
  EXPECT_EQ(message->geometry(), QRect(10, 55, 300, 32));
  EXPECT_EQ(message->font().family(), "Courier New");

  auto* timer = window->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);
}

TEST_F(ProgressWindowTest, BlinksBoldWithThePictureAndNormalWithout) {
  ui().openProgressWindow("Impresi\xF3n Vanto", true);
  ProgressWindow* window = qtUi->progressWindow();
  QLabel* message = label("message");
  QLabel* picture = label("picture");
  EXPECT_FALSE(message->font().bold());
  EXPECT_FALSE(picture->isVisible());
  // The window starts in the normal phase, so the first change must be to bold. Ending on true
  // leaves the picture visible for the screenshot.
  for (bool bold : {true, false, true}) {
    // The phase changes only while events are processed. The limit of 5000 ms covers several 1000
    // ms ticks, and a timeout ends the test before it compares a stale phase.
    ASSERT_TRUE(
        folio::testing::processEventsUntil([&] { return window->blinkOn() == bold; }, 5000));
    EXPECT_EQ(message->font().bold(), bold);
    EXPECT_EQ(picture->isVisible(), bold);
  }
  folio::testing::saveScreenshot(*window, "progress_window");
}

TEST_F(ProgressWindowTest, IsCreatedOnceHiddenWhenNotShownAndGoneWhenClosed) {
  ui().openProgressWindow("Impresi\xF3n Vanto", false);
  ProgressWindow* window = qtUi->progressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  ui().openProgressWindow("Impresi\xF3n Vanto", true);
  EXPECT_EQ(qtUi->progressWindow(), window);
  EXPECT_TRUE(window->isVisible());

  ui().closeProgressWindow();
  EXPECT_EQ(qtUi->progressWindow(), nullptr);
  EXPECT_EQ(folio::testing::topLevelNamed("_vanto_winreport"), nullptr);
  // The condition is never true, so events run for the full 1200 ms. That exceeds the 1000 ms
  // interval, so a timer that outlived the window would fire here.
  folio::testing::processEventsUntil([] { return false; },
                                     1200);  // a tick after the window is gone
  ui().closeProgressWindow();
}

class ModalHideTest : public ::testing::Test {
 protected:
  ~ModalHideTest() override { ui().closeModalHide(); }
  InstalledQtUi qtUi;
};

TEST_F(ModalHideTest, IsAZeroSizeModalWindowAtTheTopLeftWhileTheDocumentIsOpen) {
  EXPECT_FALSE(ui().modalHideActive());
  ui().openModalHide();
  EXPECT_TRUE(ui().modalHideActive());
  QWidget* window = qtUi->modalHideWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), "_modalhide");
  EXPECT_EQ(window->geometry(), QRect(0, 0, 0, 0));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isModal());

  ui().openModalHide();
  EXPECT_EQ(qtUi->modalHideWindow(), window) << "a second one was opened";
  ui().closeModalHide();
  EXPECT_FALSE(ui().modalHideActive());
  EXPECT_EQ(folio::testing::topLevelNamed("_modalhide"), nullptr);
  // Closing with nothing open must be harmless, since the fixture's destructor does it again.
  ui().closeModalHide();
  EXPECT_FALSE(ui().modalHideActive());
}

TEST_F(ModalHideTest, BelongsToTheMainWindowAndEndsWithItsRelease) {
  // The job leaves the window open on purpose of the check below: as a child of FORM_1 it must go
  // with it, and modalHideActive() must notice although closeModalHide was not called.
  runForm1({FormShape::Tray, "", [this] {
              ui().openModalHide();
              EXPECT_EQ(qtUi->modalHideWindow()->parentWidget(), form1Window());
            }});
  EXPECT_FALSE(ui().modalHideActive());
}

}  // namespace
}  // namespace folio::gui
