#pragma once
// What the DOS text back-end's tests share: the back-end made through the engine, its print
// file in a temporary folder of the test's own, LPT1 mapped to a file, a job of one page, a
// report of two pages with the bytes it sends, and a text viewer on no screen.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/backends/ports/dosprint.h"
#include "engine/messages.h"
#include "support/recording_ui.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::engine {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScopedEnv;

inline std::string message(int n) { return std::string(VANTO_MESSAGES(12, n)); }

inline std::string madeFolder(const fs::path& path) {
  fs::create_directories(path);
  return path.string();
}

// libcups pointed at a socket where no scheduler answers, for as long as the object lives.
class NoCupsServer {
 public:
  explicit NoCupsServer(const testing::TempDir& dir)
      : env_("CUPS_SERVER", dir.file("no-cupsd.sock").string()) {
    cupsSetServer(nullptr);
  }
  ~NoCupsServer() { cupsSetServer(nullptr); }

 private:
  ScopedEnv env_;
};

// The back-end through the engine's public operations, into a file port.
class DosPrint : public ::testing::Test {
 protected:
  testing::RecordingUi ui;
  testing::TempDir tmp;
  fs::path port = tmp.file("lpt1.prn");
  fs::path spoolDir = tmp.file("spool");
  ScopedEnv tmpdir{"TMPDIR", madeFolder(spoolDir)};
  ScopedEnv lpt1{"FOLIOPRN_PORT_LPT1", port.string()};
  std::unique_ptr<TPRINTBASE> engine = makeDosPrint("DOSPRINT");

  // Init, SelPrinter, BeginDoc, BeginPage; then `page`; then EndDoc.
  void job(const std::function<void(TPRINTBASE&)>& page, std::string printer = "LPT1",
           bool preview = false) {
    ASSERT_NE(engine->Init(), nullptr);
    engine->SelPrinter(false, preview, false, std::nullopt, printer);
    ASSERT_FALSE(engine->lPrError);
    engine->BeginDoc("list");
    engine->BeginPage();
    page(*engine);
    engine->EndDoc();
    engine->Release();
  }

  bool spoolDirEmpty() const { return fs::is_empty(spoolDir); }
};

// What a report of two pages in condensed print with a bold heading sends to the printer.
inline void twoPageReport(TPRINTBASE& e) {
  e.PrintData(1, 0, "FACTURA 123", std::nullopt, std::nullopt, true);
  e.PrintData(2, 5, "Total: 10");
  e.PrintLine(3, 5, 3, 9);
  e.PrintLine(3, 1, 5, 1);
  e.PrintData(3, 2, "x");
  e.EndPage();
  e.BeginPage();
  e.PrintData(1, 0, "P\xE1g. 2");
  e.NormalDos();
  e.EndPage();
}
inline const std::string kTwoPageReport =
    "\x0F\r"  // condensed at the top of the sheet, then the page begins at column 0
    "\r\nFACTURA 123\rFACTURA 123"
    "\r\n     Total: 10"
    "\r\n     -----"
    "\r  x"
    "\f\r"
    "\r\nP\xE1g. 2\x12"
    "\f\r";

// A text viewer on no screen: it keeps what the back-end sets so a test can look at it.
class FakeViewer final : public gui::TextViewer {
 public:
  explicit FakeViewer(std::string text) : text_(std::move(text)) {}
  void setNextSearchEnabled(bool enabled) override { nextEnabled = enabled; }
  void setCaret(int position) override { carets.push_back(position); }
  void focusText() override { ++focused; }
  int fontSize() const override { return size; }
  void setFontSize(int points) override { size = points; }
  std::string content() const override { return text_; }

  bool nextEnabled = true;
  std::vector<int> carets;
  int focused = 0;
  int size = 10;

 private:
  std::string text_;
};

}  // namespace folio::engine
