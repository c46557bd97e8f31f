/*
 * Checks how often the message pump calls its handler and that a refusal from the handler lasts.
 * Tests drive processPendingMessages() against a manual clock, so no real time has to pass, and
 * read the result from the shared counter handlerCalls. SetUp resets the counter and installs the
 * handler anew, and the tests count on that to clear what an earlier one left in the pump.
 */
#include "platform/message_pump.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/pump_clock.h"

namespace folio::platform {
namespace {

using namespace std::chrono_literals;

// The pump reads the clock once in this many calls.
constexpr int kBlock = 4096;

int handlerCalls = 0;
int releaseOnCall = 0;  // 0: never

bool countingHandler() {
  ++handlerCalls;
  // False on the chosen call only: with releaseOnCall at 2 the answers are true, false, true, so a
  // refusal that lasts must be remembered by the pump.
  return handlerCalls != releaseOnCall;
}

class MessagePump : public ::testing::Test {
 protected:
  void SetUp() override {
    handlerCalls = 0;
    releaseOnCall = 0;
    installMessageHandler(countingHandler);
  }
  void TearDown() override { installMessageHandler(nullptr); }

  testing::ManualPumpClock clock;

  static bool pump(int times) {
    bool goOn = true;
    // The call stands before goOn so that it is still made after an earlier false; the other way
    // round the && would skip it.
    for (int i = 0; i < times; ++i) goOn = processPendingMessages() && goOn;
    return goOn;
  }
};

TEST_F(MessagePump, CallsTheHandlerOnceABlockWhenTimeHasPassed) {
  EXPECT_TRUE(pump(1));
  EXPECT_EQ(handlerCalls, 1);  // the very first call serves the GUI at once
  EXPECT_TRUE(pump(kBlock - 1));
  EXPECT_EQ(handlerCalls, 1);  // no clock, no handler in between
  for (int block = 1; block <= 5; ++block) {
    clock.advance(12ms);
    EXPECT_TRUE(pump(kBlock));
    EXPECT_EQ(handlerCalls, 1 + block);
  }
}

TEST_F(MessagePump, CallsTheHandlerAtMostOnceIn10Milliseconds) {
  clock.advanceOnEveryReading(1ms);
  auto start = clock.now();
  EXPECT_TRUE(processPendingMessagesNow());
  EXPECT_TRUE(pump(200 * kBlock));
  auto elapsed = clock.now() - start;
  EXPECT_GE(handlerCalls, 1);
  // The division drops the remainder: 205 ms elapsed allows 2 + 20 = 22 calls.
  EXPECT_LE(handlerCalls, 2 + elapsed / 10ms) << "over " << elapsed / 1ms << " ms";
}

TEST_F(MessagePump, NowCallsTheHandlerWhateverTheCounter) {
  EXPECT_TRUE(processPendingMessagesNow());
  EXPECT_TRUE(processPendingMessagesNow());
  EXPECT_EQ(handlerCalls, 2);
}

TEST_F(MessagePump, ReleaseSticks) {
  releaseOnCall = 1;
  EXPECT_FALSE(processPendingMessages());
  for (int i = 0; i < 3 * kBlock; ++i) ASSERT_FALSE(processPendingMessages()) << i;
  EXPECT_FALSE(processPendingMessagesNow());
  EXPECT_EQ(handlerCalls, 1);
}

TEST_F(MessagePump, ReleaseDuringADirectCallSticks) {
  releaseOnCall = 2;
  EXPECT_TRUE(pump(1));
  EXPECT_FALSE(processPendingMessagesNow());
  EXPECT_FALSE(processPendingMessages());
  EXPECT_EQ(handlerCalls, 2);
}

TEST(MessagePumpWithoutHandler, GoesOn) {
  installMessageHandler(nullptr);
  for (int i = 0; i < 3 * kBlock; ++i) ASSERT_TRUE(processPendingMessages());
  EXPECT_TRUE(processPendingMessagesNow());
}

}  // namespace
}  // namespace folio::platform
