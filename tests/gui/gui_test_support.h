#pragma once
// What every GUI test binary shares: one Application on Qt's offscreen platform, a QtUi for the
// tests that look at real widgets, screenshots, and helpers that answer modal windows so that
// no test can wait for a person.
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "gui/qt/application.h"
#include "gui/qt/qt_ui.h"

// Readable failures for the Qt values the tests compare.
void PrintTo(const QString& value, std::ostream* out);
void PrintTo(const QRect& value, std::ostream* out);
void PrintTo(const QPoint& value, std::ostream* out);
void PrintTo(const QSize& value, std::ostream* out);

namespace folio::testing {

// Registered by each test file with ::testing::AddGlobalTestEnvironment. `platformBefore` is
// put into QT_QPA_PLATFORM before the Application starts (it must choose offscreen itself).
class QtEnvironment : public ::testing::Environment {
 public:
  explicit QtEnvironment(const char* platformBefore = "offscreen")
      : platformBefore_(platformBefore) {}
  void SetUp() override;
  void TearDown() override;

 private:
  const char* platformBefore_;
  std::unique_ptr<gui::Application> application_;
};

// A QtUi installed for the lifetime of the object; the headless Ui comes back afterwards.
class InstalledQtUi {
 public:
  InstalledQtUi();
  ~InstalledQtUi();
  gui::QtUi& operator*() { return ui_; }
  gui::QtUi* operator->() { return &ui_; }

 private:
  gui::QtUi ui_;
  gui::Ui* previous_;
};

// Calls `act` once the next modal window (other than `except`) is open, from inside its loop.
void whenModalOpens(std::function<void(QWidget&)> act, const QWidget* except = nullptr);

// Closes every modal window still open after `seconds` and fails the test: a broken test ends
// instead of hanging. One per test, for as long as it lives.
class ModalWatchdog {
 public:
  explicit ModalWatchdog(int seconds = 20);
  ~ModalWatchdog();

 private:
  std::unique_ptr<QObject> context_;
};

// Runs the event loop until `done` holds or `milliseconds` have passed; returns `done()`.
bool processEventsUntil(const std::function<bool()>& done, int milliseconds);

// Saves the window as <artifacts>/<name>.png for a person to look at.
void saveScreenshot(QWidget& window, const QString& name);

QWidget* topLevelNamed(const QString& objectName);

}  // namespace folio::testing
