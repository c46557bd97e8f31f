#pragma once
// Processing the pending window messages. The interpreter does it before every report byte, so
// the common case (nothing pending) must cost next to nothing: a counter is decremented inline,
// and only every few thousand calls the installed handler looks at the clock and, when enough
// time has passed, lets the GUI dispatch its queue. A tight loop keeps its own counter
// (PendingMessages); the slow path is the same for both.
#include <chrono>
#include <cstddef>

namespace folio::platform {

// The GUI's side: dispatch what is queued; false once the program has been released
// ("Salir", end of the spooler), so the running job stops at the next byte.
using MessageHandler = bool (*)();
void installMessageHandler(MessageHandler handler);

namespace detail {
inline int pumpCountdown = 1;
bool pumpSlowPath();
}  // namespace detail

// True while the program goes on.
inline bool processPendingMessages() {
  if (--detail::pumpCountdown > 0) return true;
  return detail::pumpSlowPath();
}

// The same call for a tight loop: the counter lives in the caller's frame, where the compiler
// keeps it in a register instead of storing it to memory before every byte.
class PendingMessages {
 public:
  bool operator()() {
    if (--countdown_ > 0) return true;
    bool goOn = detail::pumpSlowPath();
    countdown_ = detail::pumpCountdown;  // the slow path says when to look again
    return goOn;
  }

  // n calls in a row, with nothing between them: the handler runs at the same calls as if
  // made one by one, without paying for each.
  bool calls(size_t n) {
    while (n >= static_cast<size_t>(countdown_)) {
      n -= static_cast<size_t>(countdown_);
      countdown_ = 1;
      if (!(*this)()) return false;
    }
    countdown_ -= static_cast<int>(n);
    return true;
  }

 private:
  int countdown_ = 1;
};

// Dispatch now, whatever the counter says (between spooled files, before a modal box).
bool processPendingMessagesNow();

// A descriptor that turns readable when a message may be waiting, where the only messages are
// signals (a program without windows), so that a waiter can sleep on it; -1 where a window
// system's queue must be looked at in turn.
int messageWakeFd();
void setMessageWakeFd(int fd);

// The clock the pump reads: the steady clock, unless a test sets one whose time passes when
// the test says (nullptr: the steady clock again).
using PumpClock = std::chrono::steady_clock::time_point (*)();
void setPumpClock(PumpClock clock);

}  // namespace folio::platform
