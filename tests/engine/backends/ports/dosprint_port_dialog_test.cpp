// The DOS text back-end's port dialog over the destinations of a real CUPS server, and without
// one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/ports/dosprint_fixture.h"
#include "support/private_cupsd.h"

namespace folio::engine {
namespace {

// ---- The port dialog over the destinations of a real CUPS server.

struct CupsServer {
  testing::PrivateCupsd cupsd;
  testing::SocketPrinter alpha;
  testing::SocketPrinter zeta;
};

// CupsServer stands first among the bases, so the server and its printers exist before the engine
// is made and are still there when it is destroyed.
class PortDialog : public CupsServer, public DosPrint {
 protected:
  void SetUp() override {
    cupsd.addQueue("Zeta", zeta.deviceUri());
    cupsd.addQueue("Alpha", alpha.deviceUri());
  }

  void selectPort(gui::ListChoice answer) {
    // The answer has to be waiting before SelPrinter(), which opens the dialog.
    ui.listAnswers.push_back(answer);
    ASSERT_NE(engine->Init(), nullptr);
    engine->SelPrinter(true, false);
  }
};

TEST_F(PortDialog, ListsDeviceAndPrinterSortedAndSendsToTheChosenQueue) {
  std::vector<std::string> entries = {alpha.deviceUri() + ", Alpha", zeta.deviceUri() + ", Zeta"};
  std::sort(entries.begin(), entries.end());
  // The entries sort by their text, which begins with the device address and not the queue name,
  // so Alpha's place has to be looked up.
  int alphaIndex = static_cast<int>(
      std::find(entries.begin(), entries.end(), alpha.deviceUri() + ", Alpha") - entries.begin());

  selectPort({gui::DialogOutcome::Ok, alphaIndex});
  ASSERT_EQ(ui.lists.size(), 1u);
  const auto& dialog = ui.lists[0];
  EXPECT_EQ(dialog.title, message(14));
  EXPECT_EQ(dialog.okLabel, message(15));
  EXPECT_EQ(dialog.cancelLabel, message(16));
  EXPECT_EQ(dialog.items, entries);
  EXPECT_EQ(engine->aPorts, entries);
  EXPECT_EQ(dialog.preselected, 0);
  EXPECT_EQ(engine->cPort, "cups:Alpha");

  engine->BeginDoc("list");
  engine->BeginPage();
  twoPageReport(*engine);
  engine->EndDoc();
  EXPECT_FALSE(engine->outputFailed()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
  auto received = alpha.nextJob();
  ASSERT_TRUE(received) << cupsd.errorLog();
  // CondenDos() is not called here, so both 0x0F and the CR that returns to column 0 after it are
  // absent; substr(2) drops the two.
  EXPECT_EQ(*received, kTwoPageReport.substr(2));  // no condensed byte in this job
  EXPECT_TRUE(zeta.idle());
}

TEST_F(PortDialog, CancelEscapeAndTheCloseButtonAllStopTheJob) {
  for (auto outcome : {gui::DialogOutcome::Cancel, gui::DialogOutcome::Closed}) {
    // A new engine for each outcome, so that lPrError left by the first cannot pass for the
    // second.
    engine = makeDosPrint("DOSPRINT");
    // Index 0 is a real entry, which shows that the choice is ignored unless the outcome is Ok.
    selectPort({outcome, 0});
    EXPECT_TRUE(engine->lPrError) << static_cast<int>(outcome);
    EXPECT_NE(engine->cPort.substr(0, 5), "cups:");
  }
}

TEST(PortList, IsEmptyWithoutAServer) {
  testing::TempDir dir;
  NoCupsServer none(dir);
  EXPECT_TRUE(ALOCALPORTS().empty());
}

TEST_F(DosPrint, OkOnAnEmptyPortListLeavesNoPortAndSendingSaysSo) {
  NoCupsServer none(tmp);
  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(true, false);
  ASSERT_EQ(ui.lists.size(), 1u);
  EXPECT_TRUE(ui.lists[0].items.empty());
  EXPECT_EQ(ui.lists[0].preselected, std::nullopt);
  EXPECT_EQ(engine->cPort, "");
  // Having no port is not an error at the dialog; it comes out when the document is sent.
  EXPECT_FALSE(engine->lPrError);
  engine->BeginDoc("list");
  engine->EndDoc();
  EXPECT_TRUE(engine->outputFailed());
}

}  // namespace
}  // namespace folio::engine
