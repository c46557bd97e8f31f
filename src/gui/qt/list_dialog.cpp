/*
 * Builds a fixed-size modal dialog around one drop-down list and turns the way it was left into a
 * ListChoice. The button handlers record the outcome before they end the dialog, and run() reads
 * it once exec() returns.
 */
#include "gui/qt/list_dialog.h"

#include <QComboBox>
#include <QPushButton>

#include "gui/qt/desktop.h"
#include "gui/qt/text.h"

namespace folio::gui {
namespace {

// Inside the window, below its title bar: the window is 100 pixels high plus the title bar.
constexpr QSize kClientSize{345, 100};
constexpr QPoint kListAt{10, 15};
constexpr int kListWidth = 320;
constexpr int kButtonRow = 53;
constexpr int kOkColumn = 65;
constexpr int kCancelColumn = 175;
constexpr QSize kButtonSize{100, 28};

}  // namespace

ListDialog::ListDialog(const ListDialogSetup& setup, QWidget* parent)
    : QDialog(parent),
      list_(new QComboBox(this)),
      ok_(new QPushButton(toQt(setup.okLabel), this)),
      cancel_(new QPushButton(toQt(setup.cancelLabel), this)) {
  setWindowTitle(toQt(setup.title));
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(kClientSize);

  list_->setObjectName("list");
  for (const std::string& item : setup.items) list_->addItem(toQt(item));
  const bool inRange =
      setup.preselected && *setup.preselected >= 0 && *setup.preselected < list_->count();
  // A combo box selects its first entry by itself when filled; -1 clears that, so a missing or
  // out-of-range preselection shows no entry. With 3 items, 2 is kept and 3 becomes -1.
  list_->setCurrentIndex(inRange ? *setup.preselected : -1);
  list_->move(kListAt);
  list_->resize(kListWidth, list_->sizeHint().height());

  ok_->setObjectName("ok");
  ok_->setGeometry(QRect(QPoint(kOkColumn, kButtonRow), kButtonSize));
  ok_->setDefault(true);
  cancel_->setObjectName("cancel");
  cancel_->setGeometry(QRect(QPoint(kCancelColumn, kButtonRow), kButtonSize));
  setTabOrder(ok_, cancel_);
  setTabOrder(cancel_, list_);
  ok_->setFocus();

  connect(ok_, &QPushButton::clicked, this, [this] {
    outcome_ = DialogOutcome::Ok;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    outcome_ = DialogOutcome::Cancel;
    reject();
  });
  // Last, because centring uses the size set above.
  centreOnDesktop(*this);
}

ListChoice ListDialog::run() {
  // Escape and the window frame bypass both button handlers, so this value survives them; setting
  // it here also drops the outcome of an earlier run.
  outcome_ = DialogOutcome::Closed;
  exec();
  ListChoice choice;
  choice.outcome = outcome_;
  if (outcome_ == DialogOutcome::Ok) choice.index = list_->currentIndex();
  return choice;
}

}  // namespace folio::gui
