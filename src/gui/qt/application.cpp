#include "gui/qt/application.h"

#include <QApplication>
#include <clocale>

#include "gui/qt/form1.h"
#include "gui/qt/program_face.h"
#include "gui/qt/qt_ui.h"
#include "platform/headless.h"
#include "platform/message_pump.h"
#include "ui/headless_ui.h"

namespace folio::gui {
namespace {

QtMessageHandler qtDefaultHandler = nullptr;

// Without a desktop session (a print server, cron, a DOS emulator's script) Qt says on every run
// that it has no runtime folder; that line is noise next to the program's own stderr lines and
// only concerns the windows nobody sees. Everything else Qt says still goes out.
void quietWithoutDesktop(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
  if (qtDefaultHandler) qtDefaultHandler(type, context, text);
}

}  // namespace

struct Application::Impl {
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<Ui> ui;
};

Application::Application(int& argc, char** argv, QtText text) : impl_(std::make_unique<Impl>()) {
  const bool headless = platform::headlessRequested();
  if (headless) {
    // The offscreen platform's font database reads the whole fontconfig setup when Qt ends,
    // even in a run that never drew a letter: a quarter of a short job's time. The minimal
    // platform has no fonts, which a run that draws no text never misses.
    qputenv("QT_QPA_PLATFORM", text == QtText::Never ? "minimal" : "offscreen");
    qtDefaultHandler = qInstallMessageHandler(quietWithoutDesktop);
  }
  impl_->qt = std::make_unique<QApplication>(argc, argv);
  // Qt takes the user's locale for every category; numbers the program writes (PDF, RTF, CSV)
  // and reads must keep the full stop whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("folioprn"));
  // The program ends when FORM_1 is released, not when a box happens to be the last window.
  QApplication::setQuitOnLastWindowClosed(false);
  setProgramIcon();
  loadQtSpanish();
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
