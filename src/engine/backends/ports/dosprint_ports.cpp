// Handing TDOSPRINT's print file to its port: a device, a file or a CUPS queue (see
// platform/ports.h). The program copies the file itself; a port that refuses it is an output
// failure, never silent. TRAWPRINT (rawprint.cpp) spools the same file to a printer.
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "engine/backends/ports/dosprint.h"
#include "engine/messages.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/device_copy.h"
#include "platform/errno_text.h"
#include "platform/message_pump.h"
#include "platform/ports.h"
#include "platform/printers.h"

namespace folio::engine {
namespace {

// What the user is told for a spooling result other than success: a message of the engine's
// table, or one of ours where the table has none.
struct SpoolText {
  int code;
  std::optional<Message> message;
  std::string_view own;  // UTF-8, where there is no message
};
constexpr SpoolText kSpoolTexts[] = {
    {platform::kSpoolBadArguments, Message::SpoolBadArguments, {}},
    {platform::kSpoolNoPrinter, Message::SpoolNoPrinter, {}},
    {platform::kSpoolJobRefused, Message::SpoolJobRefused, {}},
    {platform::kSpoolDocumentRefused, Message::SpoolDocumentRefused, {}},
    {platform::kSpoolNoMemory, Message::SpoolNoMemory, {}},
    {platform::kSpoolFileUnreadable, Message::SpoolFileNotFound, {}},  // after the file's name
    {platform::kSpoolWriteFailed, {}, "Fracasó el envío de datos a la impresora !!!"},
    {platform::kSpoolNothingAccepted, {}, "La impresora no aceptó ningún dato !!!"},
};
static_assert(std::size(kSpoolTexts) == 8, "one text for each failure code, -1 to -8");

}  // namespace

std::string spoolFailure(const platform::SpoolResult& result, const std::string& file,
                         const std::string& where) {
  std::string text = "Resultado " + std::to_string(result.code);
  for (const auto& entry : kSpoolTexts) {
    if (entry.code != result.code) continue;
    text = entry.message ? message(*entry.message) : platform::utf8ToAnsi(entry.own);
    if (entry.code == platform::kSpoolFileUnreadable) text.insert(0, file);
  }
  text += " (" + where;
  if (!result.detail.empty()) text += ": " + platform::utf8ToAnsi(result.detail);
  return text + ")";
}

namespace {

std::string systemError(int error) { return platform::errnoText(error); }

}  // namespace

void TDOSPRINT::PrintMode() {
  if (cPrintLibrary.starts_with("DOSPRINT")) PrintDos();
}

// The copy is made by the program, so it starts only once the print file is closed and
// complete: no pause before it is needed.
void TDOSPRINT::PrintDos() {
  using Stage = platform::DeviceCopyResult::Stage;
  platform::PortTarget target = platform::portTarget(cPort);
  if (target.target.empty()) {
    failOutput(cPort.empty() ? std::string("No se eligió ningún puerto de impresión"_ansi)
                             : "El puerto " + cPort + " no lleva a ninguna impresora");
    return;
  }
  if (target.kind == platform::PortTarget::Kind::CupsQueue) {
    auto result = platform::spoolRaw(target.target, TempFile, kRawPrintTitle);
    if (result.code != platform::kSpoolOk)
      failOutput(spoolFailure(result, TempFile, "puerto " + cPort + ", cola " + target.target));
    return;
  }
  // A port that keeps the copy waiting (a pipe nobody reads, a printer that is off) is waited
  // for as long as the program goes on: a termination signal or "Salir" ends the wait.
  auto copy = platform::copyToDevice(TempFile, target.target,
                                     [] { return platform::processPendingMessagesNow(); });
  switch (copy.stage) {
    case Stage::Done: break;
    case Stage::Source:
      failOutput("No se pudo leer el archivo de impresión "_ansi + TempFile + ": " +
                 systemError(copy.error));
      break;
    case Stage::Device: failPort(PortFailure::Open, target.target, systemError(copy.error)); break;
    case Stage::Write: failPort(PortFailure::Send, target.target, systemError(copy.error)); break;
    case Stage::Interrupted:
      abandonOutput("el envío al puerto "_ansi + cPort + " (" + target.target +
                    ") se interrumpió al terminar el programa"_ansi);
      break;
  }
}

}  // namespace folio::engine
