// Without a screen: Qt offscreen whatever QT_QPA_PLATFORM said, no window shown, every box and
// dialog on stderr.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include "gui/qt/form1.h"
#include "gui_test_support.h"
#include "platform/message_pump.h"

namespace folio::gui {
namespace {

// "minimal" would work too, so only Application choosing offscreen itself makes the test pass.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment("minimal"));

TEST(Headless, QtRunsOffscreenAndTheHeadlessUiAnswers) {
  EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
  EXPECT_TRUE(ui().headless());
}

TEST(Headless, UsageBoxIsOneStderrLine) {
  ::testing::internal::CaptureStderr();
  showUsageBox();
  // The whole capture is compared, so a second line or stray output on stderr fails the test as
  // well.
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "folioprn: Ductor NG Spooler V1.9: La sintaxis es: Folioprn <archivo a listar> "
      "<80,96,120,140,160 o 180> <PRE/SEL/VER/APA/GRA/MUL/NOANSI/MAR/DEL/LOOKx/SPOOL/PAPERSIZE/IMP/"
      "NOFIXED/NOVER/BIN/TNR/BCM/BAR/EMAIL>\n");
}

TEST(Headless, NoWindowIsShownAndTheSpoolerHasNoTrayIcon) {
  for (FormShape shape : {FormShape::HiddenJob, FormShape::VisibleJob, FormShape::Tray}) {
    // Set only by the callback; without the check after runForm1, a callback that never ran would
    // pass with its expectations unseen.
    bool ran = false;
    runForm1({shape, "R.TXT", [&] {
                ran = true;
                ASSERT_NE(form1Window(), nullptr);
                EXPECT_FALSE(form1Window()->isVisible());
                EXPECT_EQ(form1TrayIcon(), nullptr);
                // Called with no tray icon present, for all three shapes: the tooltip call has to
                // cope with that.
                setTrayTooltip("Imprimiendo R.TXT");
                EXPECT_TRUE(platform::processPendingMessagesNow());
              }});
    EXPECT_TRUE(ran);
    // Checked after runForm1 returns, so that each shape starts without the window of the one
    // before.
    EXPECT_TRUE(form1Released());
  }
}

TEST(Headless, DialogsTakeTheirDefaultAnswerAndSaySo) {
  ::testing::internal::CaptureStderr();
  // The 1 preselects an entry, counted from 0, so the default answer is the second one, "LPT2:,
  // B", and not the first.
  const ListChoice choice = ui().chooseFromList(
      {"Seleccione la impresora", {"LPT1:, A", "LPT2:, B"}, 1, "OK", "Cancelar"});
  // Ends the capture as well as reading it, so it comes after the dialog call and before the
  // checks.
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(choice.outcome, DialogOutcome::Ok);
  EXPECT_EQ(choice.index, 1);
  EXPECT_NE(said.find("Seleccione la impresora: LPT2:, B"), std::string::npos) << said;
}

}  // namespace
}  // namespace folio::gui
