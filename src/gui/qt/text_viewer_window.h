#pragma once
// The print file viewer: a toolbar of fixed buttons over a read-only text box that shows the
// file's bytes as they are. What the buttons do (zoom, search, print) is the back-end's.
#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui.h"

class QTextEdit;
class QToolBar;
class QToolButton;

namespace folio::gui {

// Where a 1-based byte position of the file lands in the text box, which keeps one line break
// for CR LF, CR or LF alone (0-based character position).
int textBoxPosition(std::string_view content, int bytePosition);

class TextViewerWindow final : public QDialog, public TextViewer {
 public:
  explicit TextViewerWindow(const TextViewerSetup& setup, QWidget* parent = nullptr);

  void setNextSearchEnabled(bool enabled) override;
  void setCaret(int position) override;
  void focusText() override;
  int fontSize() const override;
  void setFontSize(int points) override;
  std::string content() const override { return content_; }

 private:
  void addButton(const TextViewerButton& button, QToolBar& toolbar, int index);

  std::string content_;
  std::vector<TextViewerButton> buttons_;
  QTextEdit* text_;
  QToolButton* nextSearch_ = nullptr;
};

}  // namespace folio::gui
