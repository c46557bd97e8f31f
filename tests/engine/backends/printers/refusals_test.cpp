// A desktop printer job that cannot start, as a user with a screen meets it: one box that names
// the cause (the printers that do exist, the kit's numbered warning for /LOOK2), and the same
// words as the one line on stderr, without the engine's class names.
#include <gtest/gtest.h>

#include "engine/tprint.h"
#include "support/office_printers.h"
#include "support/recording_ui.h"

namespace folio::engine {
namespace {

class ScreenUi : public testing::RecordingUi {
 public:
  bool headless() const override { return false; }
};

// The scheduler's queues: Closed, Label and Office (the default).
class WithPrinters : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_.start(); }
  static void TearDownTestSuite() { server_.stop(); }
  void SetUp() override { ASSERT_TRUE(server_) << "no private cupsd: " << server_.failure(); }

  static inline testing::SharedPrinters server_;
};

class PrinterRefusals : public WithPrinters, public ::testing::WithParamInterface<const char*> {
 protected:
  // The boxes of one SelPrinter, and what stderr got meanwhile.
  std::pair<std::vector<testing::RecordedBox>, std::string> refusal(
      std::optional<std::string> printer) {
    ScreenUi ui;
    auto engine = TPRINT(GetParam());
    engine->Init();
    ::testing::internal::CaptureStderr();
    engine->SelPrinter(false, false, false, std::nullopt, printer);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(engine->lPrError);
    EXPECT_TRUE(engine->failureSaid());
    return {ui.boxes, err};
  }
};

INSTANTIATE_TEST_SUITE_P(Outputs, PrinterRefusals, ::testing::Values("HBPRINTER", "MINIPRINT"));

TEST_P(PrinterRefusals, AnUnknownPrinterIsOneBoxThatListsThePrinters) {
  auto [boxes, err] = refusal("NOPE");
  ASSERT_EQ(boxes.size(), 1u) << err;
  const std::string cause =
      "la impresora NOPE no existe; las impresoras son: Closed, Label, Office";
  const std::string text = std::string_view(GetParam()) == "MINIPRINT"
                               ? "Printer Configuration Failed! (001)\n" + cause
                               : cause;
  EXPECT_EQ(boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].text, text);
  std::string line = text;
  std::replace(line.begin(), line.end(), '\n', ' ');
  EXPECT_EQ(err, "folioprn: Error: " + line + "\n");
}

// The cancel choice is no failure to box; the kit's buttons read as Qt's Spanish boxes do.
using MiniPrintDialog = WithPrinters;

TEST_F(MiniPrintDialog, ReadsSpanishAndCancelIsOneLine) {
  ScreenUi ui;
  ui.listAnswers.push_back({gui::DialogOutcome::Cancel, 0});
  auto engine = TPRINT("MINIPRINT");
  engine->Init();
  ::testing::internal::CaptureStderr();
  engine->SelPrinter(true, false);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(ui.lists.size(), 1u);
  EXPECT_EQ(ui.lists[0].okLabel, "Aceptar");
  EXPECT_EQ(ui.lists[0].cancelLabel, "Cancelar");
  EXPECT_TRUE(engine->lPrError);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(err, "folioprn: no se eligi\xC3\xB3 impresora\n");
}

}  // namespace
}  // namespace folio::engine
