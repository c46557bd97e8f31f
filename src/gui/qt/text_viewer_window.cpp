#include "gui/qt/text_viewer_window.h"

#include <QFontMetrics>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "gui/qt/desktop.h"
#include "gui/qt/text.h"

namespace folio::gui {
namespace {

// Sizes relative to the desktop: the window is 110 pixels less high, the text box below the
// toolbar 5 pixels narrower and 180 less high.
constexpr int kWindowHeightLess = 110;
constexpr QPoint kTextAt{0, 42};
constexpr int kTextWidthLess = 5;
constexpr int kTextHeightLess = 180;
constexpr QSize kButtonSize{80, 20};
constexpr int kInitialPoints = 10;

// The file's text as the box holds it: every CR LF, lone CR and lone LF becomes one line break,
// as a rich-text box on the original platform kept them. Each other byte is one character.
QString boxText(std::string_view content) {
  QString text = toQt(content);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

// The buttons keep their fixed size; a caption that does not fit gets a smaller font instead of
// losing letters.
void fitCaption(QToolButton& button) {
  constexpr int kPadding = 8;
  constexpr int kSmallestPoints = 6;
  QFont font = button.font();
  while (QFontMetrics(font).horizontalAdvance(button.text()) > kButtonSize.width() - kPadding &&
         font.pointSize() > kSmallestPoints) {
    font.setPointSize(font.pointSize() - 1);
  }
  button.setFont(font);
}

}  // namespace

int textBoxPosition(std::string_view content, int bytePosition) {
  const size_t before =
      std::clamp<long long>(bytePosition - 1LL, 0, static_cast<long long>(content.size()));
  int position = 0;
  for (size_t i = 0; i < before; ++i, ++position) {
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
  }
  return position;
}

TextViewerWindow::TextViewerWindow(const TextViewerSetup& setup, QWidget* parent)
    : QDialog(parent),
      content_(setup.content),
      buttons_(setup.buttons),
      text_(new QTextEdit(this)) {
  setObjectName("print_preview");
  setWindowTitle(toQt(setup.title));
  setWindowModality(Qt::ApplicationModal);
  const QRect desktop = desktopRect();
  resize(desktop.width(), desktop.height() - kWindowHeightLess);
  centreOnDesktop(*this);

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName("toolbar");
  toolbar->setMovable(false);
  toolbar->setGeometry(0, 0, desktop.width(), kTextAt.y());
  for (size_t i = 0; i < buttons_.size(); ++i)
    addButton(buttons_[i], *toolbar, static_cast<int>(i));
  if (setup.nextSearchButton >= 0 && setup.nextSearchButton < static_cast<int>(buttons_.size())) {
    nextSearch_ =
        toolbar->findChild<QToolButton*>(QStringLiteral("button_%1").arg(setup.nextSearchButton));
  }

  text_->setObjectName("edit_p");
  text_->setReadOnly(true);
  // A caret the user can see and move, so a search hit is shown where it is.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setLineWrapMode(QTextEdit::NoWrap);
  text_->setAcceptRichText(false);
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  text_->setPalette(palette);
  text_->setFont(QFont(QStringLiteral("Courier New"), kInitialPoints));
  text_->setGeometry(
      QRect(kTextAt, QSize(desktop.width() - kTextWidthLess, desktop.height() - kTextHeightLess)));
  text_->setPlainText(boxText(content_));
  setCaret(1);
}

void TextViewerWindow::addButton(const TextViewerButton& button, QToolBar& toolbar, int index) {
  auto* tool = new QToolButton(&toolbar);
  tool->setObjectName(QStringLiteral("button_%1").arg(index));
  tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tool->setText(toQt(button.caption));
  tool->setToolTip(toQt(button.tooltip));
  tool->setFixedSize(kButtonSize);
  fitCaption(*tool);
  toolbar.addWidget(tool);
  connect(tool, &QToolButton::clicked, this, [this, index] {
    const auto& action = buttons_[static_cast<size_t>(index)].action;
    if (action) {
      action(*this);
    } else {
      accept();
    }
  });
}

void TextViewerWindow::setNextSearchEnabled(bool enabled) {
  if (nextSearch_) nextSearch_->setEnabled(enabled);
}

void TextViewerWindow::setCaret(int position) {
  QTextCursor cursor = text_->textCursor();
  const int last = text_->document()->characterCount() - 1;
  cursor.setPosition(std::min(textBoxPosition(content_, position), std::max(last, 0)));
  text_->setTextCursor(cursor);
  text_->ensureCursorVisible();
  text_->viewport()->update();
}

void TextViewerWindow::focusText() { text_->setFocus(); }

int TextViewerWindow::fontSize() const { return text_->font().pointSize(); }

void TextViewerWindow::setFontSize(int points) {
  if (points <= 0) return;
  QFont font = text_->font();
  font.setPointSize(points);
  text_->setFont(font);
}

}  // namespace folio::gui
