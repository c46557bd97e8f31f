#pragma once
// The message pump's clock for the life of the object: its time stands still until the test
// moves it on, or moves on by a fixed step each time the pump reads it. Then the steady clock
// again.
#include <chrono>

#include "platform/message_pump.h"

namespace folio::testing {

class ManualPumpClock {
 public:
  using Clock = std::chrono::steady_clock;

  ManualPumpClock() {
    time_ = Clock::time_point(std::chrono::hours(1));
    step_ = Clock::duration::zero();
    platform::setPumpClock(read);
  }
  ~ManualPumpClock() { platform::setPumpClock(nullptr); }
  ManualPumpClock(const ManualPumpClock&) = delete;
  ManualPumpClock& operator=(const ManualPumpClock&) = delete;

  void advance(Clock::duration by) { time_ += by; }
  void advanceOnEveryReading(Clock::duration by) { step_ = by; }
  Clock::time_point now() const { return time_; }

 private:
  static Clock::time_point read() {
    time_ += step_;
    return time_;
  }

  static inline Clock::time_point time_;
  static inline Clock::duration step_;
};

}  // namespace folio::testing
