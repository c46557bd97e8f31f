#include "gui/qt/form1.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <array>

#include "gui/qt/application.h"
#include "gui/qt/program_pictures.h"
#include "gui/qt/text.h"
#include "platform/message_pump.h"
#include "platform/version.h"
#include "ui/form1.h"
#include "ui/spooler_ui.h"
#include "ui/ui.h"

namespace folio::gui {
namespace {

struct ShapeRow {
  FormShape shape;
  const char* title;
  QRect geometry;  // the window's top-left corner on the screen and its size
  bool shown;
  bool titleBar;
  bool jobLabels;
};

constexpr std::array<ShapeRow, 3> kShapes = {{
    {FormShape::HiddenJob, platform::kProgramTitle.data(), {10, 20, 350, 100}, false, true, true},
    {FormShape::VisibleJob, platform::kProgramTitle.data(), {10, 20, 450, 400}, true, false, true},
    {FormShape::Tray, "Ductor", {10, 20, 350, 150}, false, true, false},
}};

const ShapeRow& shapeRow(FormShape shape) {
  for (const ShapeRow& row : kShapes) {
    if (row.shape == shape) return row;
  }
  return kShapes[0];
}

constexpr const char* kLabelFont = "Arial";
constexpr int kLabelPoints = 10;
constexpr QRect kLabel1{10, 10, 230, 27};
constexpr QRect kLabel2{10, 30, 230, 27};

constexpr const char* kTrayTooltip = platform::kSpoolerIdleTooltip.data();
constexpr size_t kTooltipLimit = 127;

struct Form1State {
  QPointer<QWidget> window;
  QPointer<QSystemTrayIcon> tray;
  bool released = false;
  TrayMessageHook trayMessageHook;
};

Form1State& state() {
  static Form1State current;
  return current;
}

void addLabel(QWidget& window, const char* name, const QString& text, QRect at) {
  auto* label = new QLabel(text, &window);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setFont(QFont(QString::fromLatin1(kLabelFont), kLabelPoints));
  label->setGeometry(at);
}

// Left click does nothing; the menu comes with the right click.
QSystemTrayIcon* addTrayIcon(QWidget& window) {
  auto* tray = new QSystemTrayIcon(trayIconPicture(), &window);
  tray->setToolTip(toQt(kTrayTooltip));
  auto* menu = new QMenu(&window);
  menu->setObjectName("tray_menu");
  QObject::connect(menu->addAction(toQt("Acerca")), &QAction::triggered, menu,
                   [] { showUsageBox(); });
  menu->addSeparator();
  QObject::connect(menu->addAction(toQt("Salir")), &QAction::triggered, menu,
                   [] { releaseForm1(); });
  tray->setContextMenu(menu);
  tray->show();
  return tray;
}

QWidget* defineForm1(const Form1Setup& setup) {
  const ShapeRow& row = shapeRow(setup.shape);
  Qt::WindowFlags flags = Qt::Window;
  if (!row.titleBar) flags |= Qt::FramelessWindowHint;
  auto* window = new QWidget(nullptr, flags);
  window->setObjectName("FORM_1");
  window->setWindowTitle(toQt(row.title));
  window->move(row.geometry.topLeft());
  window->resize(row.geometry.size());
  if (row.jobLabels) {
    addLabel(*window, "LABEL_1", toQt(platform::kProgramTitle), kLabel1);
    addLabel(*window, "LABEL_2", toQt("Procesando " + setup.reportFile), kLabel2);
  }
  return window;
}

// A failure of a spooled report, beside the tray icon; it closes by itself.
void notifyFromTray(std::string_view title, std::string_view text) {
  Form1State& current = state();
  if (current.tray) current.tray->showMessage(toQt(title), toQt(text), QSystemTrayIcon::Critical);
  if (current.trayMessageHook) current.trayMessageHook(toQt(title), toQt(text));
}

}  // namespace

void setTrayMessageHook(TrayMessageHook hook) { state().trayMessageHook = std::move(hook); }

bool processWindowMessages() {
  if (takeTerminationRequest()) releaseForm1();
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  return !form1Released();
}

QWidget* form1Window() { return state().window; }

QSystemTrayIcon* form1TrayIcon() { return state().tray; }

void runForm1(const Form1Setup& setup) {
  Form1State& current = state();
  current.released = false;
  // A new main window: the message passes go on again even after an earlier release.
  platform::installMessageHandler(&processWindowMessages);
  current.window = defineForm1(setup);
  const bool onScreen = !ui().headless();
  if (setup.shape == FormShape::Tray && onScreen) current.tray = addTrayIcon(*current.window);
  if (shapeRow(setup.shape).shown && onScreen) current.window->show();
  // The spooler on a screen never waits for a person on a failure (ui/spooler_ui.h).
  Ui& screen = ui();
  SpoolerUi spoolerUi(screen, notifyFromTray);
  const bool notifies = current.tray != nullptr;
  if (notifies) installUi(&spoolerUi);
  // Off screen no window can bring a message: a waiter sleeps until a termination signal.
  if (!onScreen) platform::setMessageWakeFd(terminationWakeFd());
  if (setup.onInit) setup.onInit();
  platform::setMessageWakeFd(-1);
  if (notifies) installUi(&screen);
  releaseForm1();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void releaseForm1() {
  Form1State& current = state();
  current.released = true;
  if (current.tray) current.tray->hide();
  QWidget* window = current.window;
  current.window = nullptr;
  current.tray = nullptr;
  // Open dialogs and boxes are closed too, so that their loops return to the job, which then
  // stops at its next message pass.
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other != window && other->isVisible()) other->close();
  }
  if (window) {
    window->hide();
    // Later: "Salir" releases from inside the menu that the window owns.
    window->deleteLater();
  }
}

bool form1Released() { return state().released; }

void setTrayTooltip(std::string_view cp1252Text) {
  QSystemTrayIcon* tray = state().tray;
  if (tray) tray->setToolTip(toQt(cp1252Text.substr(0, kTooltipLimit)));
}

}  // namespace folio::gui
