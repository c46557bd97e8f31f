/*
 * A fixed-size window with a blinking message, laid out by hand at set coordinates. A repeating
 * timer calls blink(), which flips bold_ and applies it to both the message's weight and the
 * picture, so the two change together. The timer needs a running event loop, so the blinking
 * stands still while the caller blocks it.
 */
#include "gui/qt/progress_window.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "gui/qt/program_pictures.h"

namespace folio::gui {
namespace {

constexpr QSize kWindowSize{400, 120};
// The frame leaves 5 pixels on each side: 400 - 2 * 5 = 390 and 120 - 2 * 5 = 110.
constexpr QRect kFrame{5, 5, 390, 110};
constexpr QRect kPicture{195, 15, 25, 30};
constexpr QRect kDots{225, 22, 80, 20};
constexpr QRect kMessage{10, 55, 300, 32};
constexpr int kDotsPoints = 10;
constexpr int kMessagePoints = 9;  // the toolkit's own size, none being asked for

QLabel* addLabel(QWidget& window, const char* name, const QString& text, QRect at, int points) {
  auto* label = new QLabel(text, &window);
  label->setObjectName(name);
  // Plain text keeps a title that contains markup characters from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(QFont(QStringLiteral("Courier New"), points));
  label->setGeometry(at);
  return label;
}

}  // namespace

ProgressWindow::ProgressWindow(const QString& title) {
  setObjectName("_vanto_winreport");
  setWindowTitle(title);
  setFixedSize(kWindowSize);

  // Created first, so the labels made after it are stacked above it.
  auto* frame = new QFrame(this);
  frame->setObjectName("frame");
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  frame->setGeometry(kFrame);

  picture_ = new QLabel(this);
  picture_->setObjectName("picture");
  picture_->setPixmap(printerPicture());
  picture_->setGeometry(kPicture);
  picture_->hide();

  addLabel(*this, "dots", QStringLiteral("......"), kDots, kDotsPoints);
  message_ = addLabel(*this, "message", title, kMessage, kMessagePoints);

  // The timer is the window's child: once the window is gone, nothing is left to tick.
  timer_ = new QTimer(this);
  timer_->setInterval(kBlinkMilliseconds);
  connect(timer_, &QTimer::timeout, this, &ProgressWindow::blink);
  timer_->start();
}

void ProgressWindow::blink() {
  bold_ = !bold_;
  QFont font = message_->font();
  font.setBold(bold_);
  message_->setFont(font);
  picture_->setVisible(bold_);
}

}  // namespace folio::gui
