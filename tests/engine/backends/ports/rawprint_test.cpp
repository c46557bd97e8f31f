// The raw printer back-end against a real CUPS scheduler: what the AppSocket printers receive
// is compared with the print file byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/backends.h"
#include "engine/messages.h"
#include "support/scoped_env.h"
#include "support/office_printers.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace folio::engine {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;

// Wraps a text from section 12 of the engine's messages in a std::string, so that tests can
// compare it and join it to other text.
std::string message(int n) { return std::string(VANTO_MESSAGES(12, n)); }

// The scheduler is started once for the suite, while the recording UI, the temporary directory and
// the engine are new for each test.
class RawPrint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_.start(); }
  static void TearDownTestSuite() { server_.stop(); }

  void SetUp() override {
    // A fatal assertion in SetUp keeps the test body from running, so server() is never
    // dereferenced there without a scheduler.
    ASSERT_TRUE(server_) << "no private cupsd: " << server_.failure();
    ASSERT_NE(engine->Init(), nullptr);
  }

  testing::OfficePrinters& server() { return *server_; }

  // SelPrinter(lSelect, lPreview, printer); BeginDoc; a page in condensed print; EndDoc.
  void job(bool select, bool preview, std::optional<std::string> printer) {
    engine->SelPrinter(select, preview, false, std::nullopt, printer);
    // Once SelPrinter has set lPrError no document is begun; the test then looks at the flag and
    // the recorded boxes.
    if (engine->lPrError) return;
    engine->BeginDoc("list");
    // Called before the first page, so its \x0F is the very first byte of kJob.
    engine->CondenDos();
    engine->BeginPage();
    // The last argument asks for bold, which reaches the printer as the text, a carriage return
    // and the same text again.
    engine->PrintData(1, 0, "A\tB", std::nullopt, std::nullopt, true);
    engine->PrintData(2, 4, "\xD1" "and\xFA");
    engine->EndPage();
    // A page without text: it leaves just the \x12 of NormalDos and a form feed in the job.
    engine->BeginPage();
    engine->NormalDos();
    engine->EndPage();
    engine->EndDoc();
    engine->Release();
  }

  std::string boxText() const { return ui.boxes.empty() ? std::string() : ui.boxes[0].text; }

  // The order of these members matters. TMPDIR takes its value from tmp, and the engine is made
  // once TMPDIR is set; destruction runs the other way, so the engine goes before the variable and
  // the directory.
  testing::RecordingUi ui;
  testing::TempDir tmp;
  ScopedEnv tmpdir{"TMPDIR", tmp.path().string()};
  std::unique_ptr<TPRINTBASE> engine = makeRawPrint("RAWPRINT");

 private:
  static inline testing::SharedPrinters server_;
};

// The bytes job() must produce: condensed on; row 1 printed twice for bold; row 2 with four blanks
// for column 4; the form feed of page 1; condensed off and the form feed of page 2. The literal is
// split after \xD1 because the "a" that follows would be read as another hex digit.
const std::string kJob =
    "\x0F\r"
    "\r\nA\tB\rA\tB"
    "\r\n    \xD1" "and\xFA"
    "\f\r"
    "\x12\f\r";

TEST_F(RawPrint, WithoutANameTheDefaultPrinterGetsThePrintFileUnchanged) {
  job(false, false, std::nullopt);
  EXPECT_EQ(engine->cPrintLibrary, "RAWPRINT");
  EXPECT_EQ(engine->cPrinter, "Office");
  EXPECT_FALSE(engine->outputFailed()) << boxText();
  auto received = server().office.nextJob();
  ASSERT_TRUE(received) << server().cupsd.errorLog();
  EXPECT_EQ(*received, kJob);
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the print file outlives the document";
}

TEST_F(RawPrint, ANamedPrinterGetsTheJobInsteadOfTheDefault) {
  job(false, false, "Label");
  auto received = server().label.nextJob();
  ASSERT_TRUE(received) << boxText();
  EXPECT_EQ(*received, kJob);
  EXPECT_TRUE(server().office.idle());
}

// The callback stands in for a user who presses the print button twice before the viewer closes.
TEST_F(RawPrint, ImprimirTwiceInTheViewerSpoolsTwice) {
  std::string title, tooltip, content;
  ui.onViewer = [&](const gui::TextViewerSetup& setup) {
    title = setup.title;
    tooltip = setup.buttons[3].tooltip;
    content = setup.content;
    // The button's action needs a viewer to act on. This one returns empty content, so the kJob
    // that arrives cannot have come from the viewer's text.
    struct : gui::TextViewer {
      void setNextSearchEnabled(bool) override {}
      void setCaret(int) override {}
      void focusText() override {}
      int fontSize() const override { return 10; }
      void setFontSize(int) override {}
      std::string content() const override { return {}; }
    } viewer;
    setup.buttons[3].action(viewer);
    setup.buttons[3].action(viewer);
  };
  job(false, true, "Office");

  EXPECT_TRUE(title.ends_with(" RAWPRINT")) << title;
  EXPECT_EQ(tooltip, message(25) + "RAWPRINT");
  EXPECT_EQ(content, kJob);
  for (int i = 0; i < 2; ++i) {
    auto received = server().office.nextJob();
    ASSERT_TRUE(received) << "job " << i + 1 << " " << boxText();
    EXPECT_EQ(*received, kJob);
  }
  EXPECT_TRUE(server().office.idle());
}

TEST_F(RawPrint, ClosingTheViewerWithoutImprimirSendsNothing) {
  job(false, true, "Office");
  EXPECT_EQ(ui.viewers.size(), 1u);
  EXPECT_TRUE(server().office.idle());
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// One way a queue can turn a job down, with the message and the flag that tell it from the others.
struct Refusal {
  const char* name;
  const char* printer;
  int message;  // the engine's text that must open the box
  bool noPrinter;  // the job had nowhere to go: lPrError, as for a job without a printer
};

// Runs as a suite of its own, but shares the static server_ of RawPrint, which is started and
// stopped again around it.
class RawPrintRefusal : public RawPrint, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RawPrintRefusal, IsAnOutputFailureWithItsMessage) {
  job(false, false, GetParam().printer);
  EXPECT_TRUE(engine->outputFailed());
  EXPECT_EQ(engine->lPrError, GetParam().noPrinter);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].title, message(12));
  EXPECT_TRUE(boxText().starts_with(message(GetParam().message))) << boxText();
  EXPECT_NE(boxText().find(GetParam().printer), std::string::npos) << boxText();
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// An unknown name sets lPrError, whereas a queue that exists but rejects jobs leaves it false;
// both count as failed output.
INSTANTIATE_TEST_SUITE_P(Spooling, RawPrintRefusal,
                         ::testing::Values(Refusal{"UnknownPrinter", "NoSuchPrinter", 6, true},
                                           Refusal{"QueueRejectingJobs", "Closed", 7, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(RawPrint, NoPrinterAtAllIsSaidWhenSending) {
  engine->SelPrinter(false, false);
  // Cleared after SelPrinter, which would otherwise have filled in the default printer, and before
  // EndDoc, where the file is sent.
  engine->cPrinter.clear();  // as on a machine without a default printer
  engine->BeginDoc("list");
  engine->EndDoc();
  EXPECT_TRUE(engine->outputFailed());
  EXPECT_TRUE(engine->lPrError);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, message(12));
  EXPECT_EQ(ui.boxes[0].text, message(11));
}

TEST_F(RawPrint, TheDialogListsThePrintersSortedWithTheDefaultPreselected) {
  // Index 1 of the sorted list Closed, Label, Office is Label, so the answer differs from the
  // preselected default at index 2.
  ui.listAnswers.push_back({gui::DialogOutcome::Ok, 1});
  job(true, false, std::nullopt);
  ASSERT_EQ(ui.lists.size(), 1u);
  EXPECT_EQ(ui.lists[0].title, message(14));
  EXPECT_EQ(ui.lists[0].items, (std::vector<std::string>{"Closed", "Label", "Office"}));
  EXPECT_EQ(ui.lists[0].preselected, 2);
  EXPECT_EQ(engine->cPrinter, "Label");
  EXPECT_TRUE(server().label.nextJob());
}

TEST_F(RawPrint, CancelInTheDialogStopsTheJob) {
  // The answer carries a valid index as well, so the test shows that Cancel counts and the index
  // does not.
  ui.listAnswers.push_back({gui::DialogOutcome::Cancel, 2});
  job(true, false, std::nullopt);
  EXPECT_TRUE(engine->lPrError);
  EXPECT_TRUE(ui.boxes.empty());
}

// A DOS port may stand for a CUPS queue; the file then goes raw to that queue.
TEST_F(RawPrint, ADosPortSetToAQueueSpoolsThere) {
  ScopedEnv port{"FOLIOPRN_PORT_LPT2", "cups:Label"};
  // Replaces the fixture's engine, so Init must be called again: SetUp did it for the one now
  // gone.
  engine = makeDosPrint("DOSPRINT");
  ASSERT_NE(engine->Init(), nullptr);
  job(false, false, "LPT2:");
  EXPECT_FALSE(engine->outputFailed()) << boxText();
  auto received = server().label.nextJob();
  ASSERT_TRUE(received);
  EXPECT_EQ(*received, kJob);
}

}  // namespace
}  // namespace folio::engine
