/*
 * Supports the GUI tests: it prints Qt values in failures, starts and ends the one Application,
 * swaps the installed Ui, and deals with modal windows from timers. A modal call blocks its
 * caller, so a test arms whenModalOpens or a ModalWatchdog first; their timers then fire inside
 * the window's own event loop. Everything that touches widgets or timers needs the Application
 * that QtEnvironment::SetUp creates.
 */
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <cstdlib>

void PrintTo(const QString& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }
void PrintTo(const QRect& value, std::ostream* out) {
  *out << "(" << value.x() << "," << value.y() << " " << value.width() << "x" << value.height()
       << ")";
}
void PrintTo(const QPoint& value, std::ostream* out) {
  *out << "(" << value.x() << "," << value.y() << ")";
}
void PrintTo(const QSize& value, std::ostream* out) {
  *out << value.width() << "x" << value.height();
}

namespace folio::testing {
namespace {

// Qt needs argc and argv to stay valid for the application's whole life, so they are static and
// not locals of SetUp.
int argc = 1;
char programName[] = "folioprn_gui_test";
char* argv[] = {programName, nullptr};

}  // namespace

void QtEnvironment::SetUp() {
  // Whatever the developer's session offers, the tests never open a window on a real screen.
  setenv("FOLIOPRN_HEADLESS", "1", 1);
  setenv("QT_QPA_PLATFORM", platformBefore_, 1);
  // Both variables must be set by now, since Qt picks its platform while the application object is
  // being built.
  application_ = std::make_unique<gui::Application>(argc, argv);
}

void QtEnvironment::TearDown() { application_.reset(); }

// previous_ is taken before installUi replaces it, so nested objects must end in reverse order.
InstalledQtUi::InstalledQtUi() : previous_(&gui::ui()) { gui::installUi(&ui_); }

InstalledQtUi::~InstalledQtUi() { gui::installUi(previous_); }

void whenModalOpens(std::function<void(QWidget&)> act, const QWidget* except) {
  // Gives up after a while, so that a window that never came cannot be answered in a later test.
  constexpr int kPollMilliseconds = 5;
  // 2000 polls of 5 ms make about 10 seconds, half the watchdog's default of 20.
  constexpr int kPolls = 2000;
  auto* poll = new QTimer(qApp);
  poll->setInterval(kPollMilliseconds);
  QObject::connect(poll, &QTimer::timeout, poll,
                   [poll, except, act = std::move(act), left = kPolls]() mutable {
                     QWidget* modal = QApplication::activeModalWidget();
                     const bool open = modal && modal != except && modal->isVisible();
                     if (!open && --left > 0) return;
                     // Stopped before act runs: act may enter a nested event loop, where a live
                     // timer would fire again and call act twice.
                     poll->stop();
                     poll->deleteLater();
                     if (open) {
                       act(*modal);
                     } else {
                       ADD_FAILURE() << "no modal window opened";
                     }
                   });
  poll->start();
}

ModalWatchdog::ModalWatchdog(int seconds) : context_(std::make_unique<QObject>()) {
  // The shot is tied to context_, so destroying the watchdog in time cancels it.
  QTimer::singleShot(seconds * 1000, context_.get(), [] {
    ADD_FAILURE() << "a modal window was still open; closing it";
    while (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
      // A window can refuse close(); hiding it lets the loop move on to the next one.
      if (QApplication::activeModalWidget() == modal) modal->hide();
    }
  });
}

ModalWatchdog::~ModalWatchdog() = default;

bool processEventsUntil(const std::function<bool()>& done, int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

void saveScreenshot(QWidget& window, const QString& name) {
  const QString folder = QStringLiteral(FOLIOPRN_TEST_ARTIFACTS);
  QDir().mkpath(folder);
  const QString path = folder + "/" + name + ".png";
  EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

QWidget* topLevelNamed(const QString& objectName) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == objectName) return window;
  }
  return nullptr;
}

}  // namespace folio::testing
