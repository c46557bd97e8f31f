#include "office/uno/run_office.h"

#include <cstdlib>

#include "office/uno/uno_office.h"
#include "platform/ansi_text.h"
#include "platform/diagnostics.h"

namespace folio::office::uno {
namespace {

// Never destroyed by the runtime: it is ended at exit, before the UNO libraries' own objects
// go, while its bridge can still be taken down in order. The module is never closed, so the
// handler stays there to the end.
UnoOffice* running = nullptr;

void endAtExit() { endProgramOffice(); }

}  // namespace

Result<Office*> programOffice() {
  if (running && !running->alive()) {
    platform::diagnostic("LibreOffice dejó de funcionar; se inicia de nuevo"_ansi);
    endProgramOffice();
  }
  if (running) return running;
  auto started = UnoOffice::start();
  if (!started) return started.failure();
  static const bool registered = std::atexit(endAtExit) == 0;
  (void)registered;
  running = started->release();
  return running;
}

void endProgramOffice() {
  delete running;
  running = nullptr;
}

}  // namespace folio::office::uno
