#include "gui/qt/application.h"

#include <QApplication>

#include "gui/headless_ui.h"
#include "gui/qt/form1.h"
#include "gui/qt/qt_ui.h"
#include "platform/headless.h"
#include "platform/message_pump.h"

namespace folio::gui {

struct Application::Impl {
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<Ui> ui;
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
  const bool headless = platform::headlessRequested();
  if (headless) qputenv("QT_QPA_PLATFORM", "offscreen");
  impl_->qt = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QStringLiteral("folioprn"));
  // The program ends when FORM_1 is released, not when a box happens to be the last window.
  QApplication::setQuitOnLastWindowClosed(false);
  if (headless) {
    impl_->ui = std::make_unique<HeadlessUi>();
  } else {
    impl_->ui = std::make_unique<QtUi>();
  }
  installUi(impl_->ui.get());
  platform::installMessageHandler(&processWindowMessages);
}

Application::~Application() {
  platform::installMessageHandler(nullptr);
  installUi(nullptr);
  impl_->ui.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  impl_->qt.reset();
}

}  // namespace folio::gui
