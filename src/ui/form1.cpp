#include "ui/form1.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>

#include "platform/message_pump.h"
#include "platform/version.h"
#include "ui/ui.h"

namespace folio::gui {
namespace {

constexpr const char* kUsageTitle = platform::kSpoolerTitle.data();
// LF before CR, as the program has always shown it.
constexpr const char* kUsageText =
    "La sintaxis es:\n\r"
    "Folioprn <archivo a listar> <80,96,120,140,160 o 180> "
    "<PRE/SEL/VER/APA/GRA/MUL/NOANSI/MAR/DEL/LOOKx/SPOOL/PAPERSIZE/IMP/NOFIXED/NOVER/BIN/TNR/BCM/BAR/EMAIL>";

// Set by SIGTERM/SIGINT, read by the next message pass: nothing else is safe in a handler.
std::atomic<bool> terminationRequested{false};
std::atomic<int> terminationSignalNumber{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Without windows a signal is the only message: it also wakes whoever sleeps waiting for one
// (the spooler between reports). Made before the handler is set, never closed.
int signalWake = -1;

void onTerminationSignal(int signal) {
  terminationSignalNumber.store(signal, std::memory_order_relaxed);
  terminationRequested.store(true, std::memory_order_relaxed);
  const std::uint64_t one = 1;
  if (signalWake >= 0) (void)!::write(signalWake, &one, sizeof one);  // async-signal-safe
}

bool windowlessReleased = false;

bool windowlessMessages() {
  if (takeTerminationRequest()) windowlessReleased = true;
  return !windowlessReleased;
}

}  // namespace

void runForm1Windowless(const Form1Setup& setup) {
  windowlessReleased = false;
  platform::installMessageHandler(&windowlessMessages);
  platform::setMessageWakeFd(terminationWakeFd());
  if (setup.onInit) setup.onInit();
  platform::setMessageWakeFd(-1);
  windowlessReleased = true;
}

void showUsageBox() { ui().messageBox(BoxKind::Information, kUsageTitle, kUsageText); }

int terminationSignal() { return terminationSignalNumber.load(std::memory_order_relaxed); }

bool takeTerminationRequest() {
  std::uint64_t count;
  while (signalWake >= 0 && ::read(signalWake, &count, sizeof count) > 0) {
  }
  return terminationRequested.exchange(false, std::memory_order_relaxed);
}

int terminationWakeFd() { return signalWake; }

void releaseOnTerminationSignals() {
  if (signalWake < 0) signalWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  struct sigaction action = {};
  action.sa_handler = &onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace folio::gui
