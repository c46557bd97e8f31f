#pragma once
// `_vanto_winreport`, the window that says a document is being printed: a printer picture and a
// message that blink once a second while the job lets messages through.
#include <QWidget>

class QLabel;
class QTimer;

namespace folio::gui {

class ProgressWindow final : public QWidget {
 public:
  static constexpr int kBlinkMilliseconds = 1000;

  explicit ProgressWindow(const QString& title);

  bool blinkOn() const { return bold_; }

 private:
  void blink();

  QLabel* picture_ = nullptr;
  QLabel* message_ = nullptr;
  QTimer* timer_ = nullptr;
  bool bold_ = false;
};

}  // namespace folio::gui
