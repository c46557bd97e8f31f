#pragma once
// Processing the pending window messages. The interpreter calls processPendingMessages() before
// every report byte, so the common case (nothing pending) must cost next to nothing: a counter
// is decremented inline, and only every few thousand calls the installed handler looks at the
// clock and, when enough time has passed, lets the GUI dispatch its queue.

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

// Dispatch now, whatever the counter says (between spooled files, before a modal box).
bool processPendingMessagesNow();

}  // namespace folio::platform
