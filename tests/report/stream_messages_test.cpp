// The interpreter serves the windows before every report byte, as the pump counts them: when
// the handler releases the program ("Salir") before a byte, the stream stops there and the
// lines that end at or after that byte are not printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/message_pump.h"
#include "report/interpreter.h"
#include "support/pump_clock.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace folio::report {
namespace {

class CountingEngine : public engine::TPRINTBASE {
 public:
  int printed = 0;

 protected:
  void PrintDataX(double, double, const engine::Value&, const std::string&, double, bool,
                  const engine::Colour&, const std::string&, double, const std::string&, bool,
                  double) override {
    ++printed;
  }
};

int handlerCalls = 0;
testing::ManualPumpClock* pumpClock = nullptr;

// Goes on at its first call, after long enough for the pump to call it again; releases the
// program at its second.
bool releaseAtSecondCall() {
  if (++handlerCalls == 1) {
    pumpClock->advance(std::chrono::milliseconds(15));
    return true;
  }
  return false;
}

void installHandler() {
  handlerCalls = 0;
  platform::installMessageHandler(releaseAtSecondCall);
}

// The byte before which a caller that processes the messages before every byte is released.
size_t releasingByte() {
  installHandler();
  platform::PendingMessages pendingMessages;
  size_t byte = 0;
  while (pendingMessages()) ++byte;
  return byte;
}

struct Released : ::testing::TestWithParam<const char*> {
  void SetUp() override { pumpClock = &clock; }
  void TearDown() override {
    platform::installMessageHandler(nullptr);
    pumpClock = nullptr;
  }
  testing::ManualPumpClock clock;
  testing::RecordingUi ui;
  testing::TempDir dir;
};

TEST_P(Released, TheStreamStopsBeforeTheByteTheHandlerReleasedTheProgramAt) {
  std::string report;
  for (int i = 0; i < 30000; ++i) report += GetParam();
  report += "last\r";
  const size_t stop = releasingByte();
  ASSERT_LT(stop, report.size());
  // Each CR and FF before that byte prints one line.
  auto printing = [](char c) { return c == '\r' || c == '\f'; };
  const auto expected =
      std::count_if(report.begin(), report.begin() + static_cast<long>(stop), printing);

  ReportFile file(dir.write("report.txt", report).string());
  CountingEngine engine;
  StreamSettings settings;
  settings.fontFace = "Courier New";
  installHandler();
  EXPECT_EQ(runStream(file, engine, settings), StreamEnd::Released);
  EXPECT_EQ(handlerCalls, 2);
  EXPECT_EQ(engine.printed, expected);
}

INSTANTIATE_TEST_SUITE_P(Reports, Released,
                         ::testing::Values("line of text\r\n", "\x13" "bold and size\x0F\r\n\x12",
                                           "no line end for pages\n", "\x0C"));

}  // namespace
}  // namespace folio::report
