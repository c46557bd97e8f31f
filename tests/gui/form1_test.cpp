// FORM_1 in its three shapes, the notification icon and its menu, the usage box, the release.
#include "gui/qt/form1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <csignal>
#include <string>

#include "gui_test_support.h"
#include "platform/message_pump.h"
#include "ui/ui.h"

namespace folio::gui {
namespace {

using folio::testing::InstalledQtUi;

// Runs FORM_1 through runForm1, which takes a shape, a file name and a job, and returns once the
// job is done and the form released. Checks inside the job see the live window, and checks after
// the call see what release leaves behind. processPendingMessagesNow ties the parts together: it
// returns true while the form stands and false once it is released by the menu, a signal or
// releaseForm1, which tells a job to stop. Boxes and notifications are observed through hooks.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

// The box text is compared with this as a whole, so the order LF then CR matters: the usual CR LF
// would fail the test.
constexpr const char* kUsageText =
    "La sintaxis es:\n\rFolioprn <archivo a listar> <80,96,120,140,160 o 180> "
    "<PRE/SEL/VER/APA/GRA/MUL/NOANSI/MAR/DEL/LOOKx/SPOOL/PAPERSIZE/IMP/NOFIXED/NOVER/BIN/TNR/BCM/BAR/EMAIL>";

// The expected look of one shape. When labels is false the two labels must not exist at all,
// rather than be hidden, and a null screenshot means no picture is saved.
struct ShapeCase {
  FormShape shape;
  const char* title;
  QRect geometry;
  bool shown;
  bool frameless;
  bool labels;
  const char* screenshot;
};

class Form1Shapes : public ::testing::TestWithParam<ShapeCase> {
 protected:
  InstalledQtUi qtUi;
  folio::testing::ModalWatchdog watchdog;
};

TEST_P(Form1Shapes, DefinesTheWindowOfItsShapeRunsTheJobOnceAndReleasesIt) {
  const ShapeCase& c = GetParam();
  int runs = 0;
  // The byte D1 in the name is one character of the program's code page and must reach the label
  // as U+00D1. The job captures locals by reference, which works because it runs before runForm1
  // returns.
  runForm1({c.shape, "C:\\LISTADOS\\VENTAS\xD1.TXT", [&] {
              ++runs;
              QWidget* window = form1Window();
              // A fatal assertion inside the job leaves only the lambda. The checks after runForm1
              // still run.
              ASSERT_NE(window, nullptr);
              EXPECT_EQ(window->objectName(), "FORM_1");
              EXPECT_EQ(window->windowTitle(), c.title);
              EXPECT_EQ(window->pos(), c.geometry.topLeft());
              EXPECT_EQ(window->size(), c.geometry.size());
              EXPECT_EQ(window->isVisible(), c.shown);
              EXPECT_EQ(window->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless);
              EXPECT_FALSE(form1Released());
              EXPECT_TRUE(platform::processPendingMessagesNow());

              auto* label1 = window->findChild<QLabel*>("LABEL_1");
              auto* label2 = window->findChild<QLabel*>("LABEL_2");
              if (!c.labels) {
                EXPECT_EQ(label1, nullptr);
                EXPECT_EQ(label2, nullptr);
                return;
              }
              ASSERT_NE(label1, nullptr);
              ASSERT_NE(label2, nullptr);
              EXPECT_EQ(label1->text(), "Folioprn V1.9");
              EXPECT_EQ(label2->text(),
                        QString::fromUtf8("Procesando C:\\LISTADOS\\VENTAS\u00D1.TXT"));
              EXPECT_EQ(label1->geometry(), QRect(10, 10, 230, 27));
              EXPECT_EQ(label2->geometry(), QRect(10, 30, 230, 27));
              for (QLabel* label : {label1, label2}) {
                EXPECT_EQ(label->font().family(), "Arial");
                EXPECT_EQ(label->font().pointSize(), 10);
              }
              if (c.screenshot) folio::testing::saveScreenshot(*window, c.screenshot);
            }});
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(form1Released());
  EXPECT_EQ(form1Window(), nullptr);
  EXPECT_EQ(folio::testing::topLevelNamed("FORM_1"), nullptr) << "the window outlived its release";
  // The released state outlasts the form, so a message pass made after runForm1 still reports a
  // stop.
  EXPECT_FALSE(platform::processPendingMessagesNow());
}

// Geometry is x, y, width, height: {10, 20, 450, 400} expects position (10, 20) and size 450 by
// 400. The hidden job carries labels even though its window is never shown; the tray shape has
// none.
INSTANTIATE_TEST_SUITE_P(
    AllShapes, Form1Shapes,
    ::testing::Values(
        ShapeCase{
            FormShape::HiddenJob, "Folioprn V1.9", {10, 20, 350, 100}, false, false, true, nullptr},
        ShapeCase{FormShape::VisibleJob,
                  "Folioprn V1.9",
                  {10, 20, 450, 400},
                  true,
                  true,
                  true,
                  "visible_job_window"},
        ShapeCase{FormShape::Tray, "Ductor", {10, 20, 350, 150}, false, false, false, nullptr}));

class Form1Tray : public ::testing::Test {
 protected:
  InstalledQtUi qtUi;
  // Declared after qtUi, so it is destroyed first, while the installed ui still exists.
  folio::testing::ModalWatchdog watchdog;
};

TEST_F(Form1Tray, ShowsThePrinterIconWithItsTooltipAndTheMenuAcercaSeparatorSalir) {
  runForm1({FormShape::Tray, "", [] {
              QSystemTrayIcon* tray = form1TrayIcon();
              ASSERT_NE(tray, nullptr);
              EXPECT_TRUE(tray->isVisible());
              EXPECT_FALSE(tray->icon().availableSizes().isEmpty())
                  << "print.ico is not in the program";
              EXPECT_EQ(tray->toolTip(), "Ductor NG spooler V1.9 - Activo");
              ASSERT_NE(tray->contextMenu(), nullptr);
              const QList<QAction*> items = tray->contextMenu()->actions();
              // Fatal, because the lines below index the list.
              ASSERT_EQ(items.size(), 3);
              EXPECT_EQ(items[0]->text(), "Acerca");
              EXPECT_TRUE(items[1]->isSeparator());
              EXPECT_EQ(items[2]->text(), "Salir");
            }});
  EXPECT_EQ(form1TrayIcon(), nullptr);
}

TEST_F(Form1Tray, AcercaShowsTheUsageBoxAndTheSpoolerGoesOn) {
  QStringList shown;
  qtUi->setMessageBoxHook([&](QMessageBox& box) { shown << box.windowTitle(); });
  runForm1({FormShape::Tray, "", [&] {
              // trigger() runs the connected action before it returns, so the title is already
              // recorded on the next line.
              form1TrayIcon()->contextMenu()->actions()[0]->trigger();
              EXPECT_EQ(shown, QStringList{"Ductor NG Spooler V1.9"});
              EXPECT_FALSE(form1Released());
              EXPECT_TRUE(platform::processPendingMessagesNow());
            }});
}

// A spooled report that fails holds nothing up: its box is a notification beside the icon and
// one stderr line; the boxes that only inform stay boxes.
TEST_F(Form1Tray, AFailureIsANotificationAndTheSpoolerGoesOnAtOnce) {
  QStringList boxes;
  QStringList notes;
  qtUi->setMessageBoxHook([&](QMessageBox& box) { boxes << box.text(); });
  // Receives what would be the notification's title and text, joined here as "title: text" for a
  // single comparison.
  setTrayMessageHook(
      [&](const QString& title, const QString& text) { notes << title + ": " + text; });
  std::string err;
  runForm1({FormShape::Tray, "", [&] {
              ::testing::internal::CaptureStderr();
              reportFailure("Error", "la impresora NOPE no existe");
              // Ends the capture, so err holds only what reportFailure wrote and nothing from the
              // box that follows.
              err = ::testing::internal::GetCapturedStderr();
              ui().messageBox(BoxKind::Information, "Aviso", "Enviando");
            }});
  // The hook refers to the local list notes and is not tied to the fixture, so it has to be
  // cleared before the test ends.
  setTrayMessageHook(nullptr);
  EXPECT_EQ(notes, QStringList{"Error: la impresora NOPE no existe"});
  EXPECT_EQ(err, "folioprn: Error: la impresora NOPE no existe\n");
  EXPECT_EQ(boxes, QStringList{"Enviando"});
  // Outside the spooler a failure is still the box.
  reportFailure("Error", "sin bandeja");
  EXPECT_EQ(boxes, (QStringList{"Enviando", "sin bandeja"}));
}

TEST_F(Form1Tray, SalirReleasesTheProgramSoTheRunningJobStopsAtItsNextMessagePass) {
  bool stopped = false;
  runForm1({FormShape::Tray, "", [&] {
              QSystemTrayIcon* tray = form1TrayIcon();
              // Releases the form from inside its own job. The icon must be hidden at once but not
              // yet destroyed, since the tray pointer is used again below.
              tray->contextMenu()->actions()[2]->trigger();
              EXPECT_TRUE(form1Released());
              EXPECT_FALSE(tray->isVisible()) << "the icon stays in the notification area";
              stopped = !platform::processPendingMessagesNow();
            }});
  EXPECT_TRUE(stopped);
}

TEST_F(Form1Tray, TooltipIsCutAt127Characters) {
  runForm1({FormShape::Tray, "", [] {
              // Tries both sides of the limit: 0, 126 and 127 are kept whole, while 128 and 300
              // are cut to 127.
              for (int length : {0, 126, 127, 128, 300}) {
                std::string text(static_cast<size_t>(length), 'a');
                // This byte takes two bytes in UTF-8, so the limit must count characters. With
                // length 127, a cut at 127 UTF-8 bytes would leave only 126 characters.
                if (length > 0) text[0] = '\xF3';  // one character in the program's code page
                setTrayTooltip(text);
                const QString tooltip = form1TrayIcon()->toolTip();
                EXPECT_EQ(tooltip.size(), std::min(length, 127)) << length;
                if (length > 0) {
                  EXPECT_EQ(tooltip[0], QChar(0xF3)) << length;
                }
              }
            }});
}

TEST(Form1UsageBox, IsAnInformationBoxWithLfThenCrBetweenItsTwoLines) {
  InstalledQtUi qtUi;
  // Without this flag the test would pass if no box appeared, because the other expectations live
  // inside the hook.
  bool seen = false;
  qtUi->setMessageBoxHook([&](QMessageBox& box) {
    seen = true;
    EXPECT_EQ(box.windowTitle(), "Ductor NG Spooler V1.9");
    EXPECT_EQ(box.text(), kUsageText);
    EXPECT_EQ(box.icon(), QMessageBox::Information);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
    folio::testing::saveScreenshot(box, "usage_box");
  });
  showUsageBox();
  EXPECT_TRUE(seen);
}

TEST(Form1Release, ClosesADialogThatIsOpenSoItsLoopReturnsToTheJob) {
  InstalledQtUi qtUi;
  folio::testing::ModalWatchdog watchdog;
  runForm1({FormShape::Tray, "", [] {
              // Has to be arranged before chooseFromList, which does not return until its dialog
              // closes. The release then happens inside the dialog's own event loop.
              folio::testing::whenModalOpens([](QWidget&) { releaseForm1(); });
              const ListChoice choice = ui().chooseFromList(
                  {"Seleccione la impresora", {"LPT1:, Epson"}, 0, "OK", "Cancelar"});
              // A release must be distinguishable from a selection, so the job cannot mistake it
              // for a chosen printer.
              EXPECT_EQ(choice.outcome, DialogOutcome::Closed);
              EXPECT_FALSE(platform::processPendingMessagesNow());
            }});
}

TEST(Form1Release, TerminationSignalReleasesAtTheNextMessagePass) {
  InstalledQtUi qtUi;
  releaseOnTerminationSignals();
  // Each signal gets a form of its own. The first round ends released, yet the second expects
  // form1Released() to be false again, so runForm1 has to reset that state.
  for (int signal : {SIGTERM, SIGINT}) {
    runForm1({FormShape::Tray, "", [signal] {
                // raise returns only after the handler has run, so the next line sees exactly what
                // the handler did. It may only note the request; the release itself belongs to the
                // message pass, outside signal context.
                std::raise(signal);
                EXPECT_FALSE(form1Released()) << "released inside the signal handler";
                EXPECT_FALSE(platform::processPendingMessagesNow()) << signal;
                EXPECT_TRUE(form1Released());
              }});
  }
}

}  // namespace
}  // namespace folio::gui
