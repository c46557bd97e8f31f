#pragma once
// What the engine, the interpreter and the spooler need of windows, behind one small interface.
// All texts are Windows-1252 bytes, as the program stores them; the implementation converts
// at the Qt boundary. Tests install a Ui of their own that records and answers in advance.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::gui {

enum class BoxKind { Information, Stop };

// How a list dialog (port or printer choice) was left.
enum class DialogOutcome { Ok, Cancel, Closed };
struct ListChoice {
  DialogOutcome outcome = DialogOutcome::Closed;
  int index = -1;  // the selected entry with Ok; -1 when the list was empty
};

struct ListDialogSetup {
  std::string title;
  std::vector<std::string> items;
  std::optional<int> preselected;  // nullopt: no entry selected
  std::string okLabel;
  std::string cancelLabel;
};

// What `folioprn --elegir` asks of the user: the report to print and its characters per line.
struct ChosenReport {
  std::string file;               // a host path (UTF-8)
  std::string charactersPerLine;  // one of the offered widths
};

// The text viewer as the back-end drives it while it is open.
class TextViewer {
 public:
  virtual ~TextViewer() = default;
  virtual void setNextSearchEnabled(bool enabled) = 0;
  virtual void setCaret(int position) = 0;  // 1-based byte position in the print file
  virtual void focusText() = 0;
  virtual int fontSize() const = 0;
  virtual void setFontSize(int points) = 0;
  virtual std::string content() const = 0;  // the text box's current content
};

struct TextViewerButton {
  std::string caption;
  std::string tooltip;
  std::function<void(TextViewer&)> action;  // empty: the button closes the viewer
};

struct TextViewerSetup {
  std::string title;
  std::string content;                    // the print file as stored, control bytes included
  std::vector<TextViewerButton> buttons;  // in toolbar order
  int nextSearchButton = -1;              // index of the button that setNextSearchEnabled() governs
};

class Ui {
 public:
  virtual ~Ui() = default;

  virtual bool headless() const = 0;

  // System-modal, waits for OK. Headless: one stderr line "folioprn: <title>: <text>".
  virtual void messageBox(BoxKind kind, std::string_view title, std::string_view text) = 0;
  // Whether a box of `kind` is itself a line on stderr (headless, or the spooler's failures).
  virtual bool boxesOnStderr(BoxKind) const { return headless(); }

  // nullopt when cancelled. Headless: the empty answer, said on stderr.
  virtual std::optional<std::string> inputBox(std::string_view prompt, std::string_view title) = 0;

  // Modal list with OK and Cancel. Headless: Ok on the preselected (else first) entry.
  virtual ListChoice chooseFromList(const ListDialogSetup& setup) = 0;

  // Modal; returns when the viewer is closed. Headless: returns at once, said on stderr.
  virtual void runTextViewer(const TextViewerSetup& setup) = 0;

  // Modal: a report file and one of `widths`, the first preselected; nullopt when cancelled.
  // Only a screen can ask, so without one nothing is chosen.
  virtual std::optional<ChosenReport> chooseReport(const std::vector<std::string>& widths) {
    (void)widths;
    return std::nullopt;
  }

  // The engine's document windows: _modalhide marks an open document, _vanto_winreport is the
  // progress window that blinks while messages are processed.
  virtual bool modalHideActive() const = 0;
  virtual void openModalHide() = 0;
  virtual void closeModalHide() = 0;
  virtual void openProgressWindow(std::string_view title, bool shown) = 0;
  virtual void closeProgressWindow() = 0;
};

// The Ui in force; until one is installed, a headless one that writes to stderr.
Ui& ui();
void installUi(Ui* ui);  // nullptr restores the built-in headless Ui

// A failure the caller must hear of: the box (titled as given, a stop box unless said) and,
// where the box is shown on a screen, the same text on stderr as well, so a script and a
// service's journal always see it.
void reportFailure(std::string_view title, std::string_view text, BoxKind kind = BoxKind::Stop);

}  // namespace folio::gui
