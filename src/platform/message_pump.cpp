#include "platform/message_pump.h"

#include <chrono>

namespace folio::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The clock is read once every this many calls; the GUI is served at most every kInterval.
// Together they keep the per-byte cost at one decrement while the windows still repaint and
// answer clicks about a hundred times a second.
constexpr int kCallsBetweenChecks = 4096;
constexpr auto kInterval = std::chrono::milliseconds(10);

PumpClock clockNow = Clock::now;
MessageHandler installedHandler = nullptr;
int wakeFd = -1;
bool released = false;
bool calledBefore = false;
Clock::time_point lastCall;

bool callHandler(Clock::time_point now) {
  lastCall = now;
  calledBefore = true;
  if (installedHandler()) return true;
  released = true;
  detail::pumpCountdown = 1;  // every later call comes here and answers false at once
  return false;
}

}  // namespace

void installMessageHandler(MessageHandler handler) {
  installedHandler = handler;
  released = false;
  calledBefore = false;
  detail::pumpCountdown = 1;
}

bool detail::pumpSlowPath() {
  if (released) {
    pumpCountdown = 1;
    return false;
  }
  pumpCountdown = kCallsBetweenChecks;
  if (!installedHandler) return true;
  const Clock::time_point time = clockNow();
  if (calledBefore && time - lastCall < kInterval) return true;
  return callHandler(time);
}

int messageWakeFd() { return wakeFd; }
void setMessageWakeFd(int fd) { wakeFd = fd; }

bool processPendingMessagesNow() {
  if (released) return false;
  if (!installedHandler) return true;
  return callHandler(clockNow());
}

void setPumpClock(PumpClock clock) { clockNow = clock ? clock : Clock::now; }

}  // namespace folio::platform
