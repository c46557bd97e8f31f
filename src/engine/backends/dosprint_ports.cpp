// Handing TDOSPRINT's print file to its port: a device, a file or a CUPS queue (see
// platform/ports.h). The program copies the file itself; a port that refuses it is an output
// failure, never silent. TRAWPRINT (rawprint.cpp) spools the same file to a printer.
#include <cstring>
#include <iterator>
#include <string>

#include "engine/backends/dosprint.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/ports.h"
#include "platform/printers.h"

namespace folio::engine {
namespace {

// What the user is told for a spooling result other than success: a message of the engine's
// table, or one of ours where the table has none.
struct SpoolText {
  int code;
  int message;  // 0: `own` instead
  std::string_view own;
};
constexpr SpoolText kSpoolTexts[] = {
    {platform::kSpoolBadArguments, 5, {}},
    {platform::kSpoolNoPrinter, 6, {}},
    {platform::kSpoolJobRefused, 7, {}},
    {platform::kSpoolDocumentRefused, 8, {}},
    {platform::kSpoolNoMemory, 9, {}},
    {platform::kSpoolFileUnreadable, 10, {}},  // after the file's name
    {platform::kSpoolWriteFailed, 0, "Fracas\xF3 el env\xED" "o de datos a la impresora !!!"},
    {platform::kSpoolNothingAccepted, 0, "La impresora no acept\xF3 ning\xFA" "n dato !!!"},
};
static_assert(std::size(kSpoolTexts) == 8, "one text for each failure code, -1 to -8");

}  // namespace

std::string spoolFailure(const platform::SpoolResult& result, const std::string& file,
                         const std::string& where) {
  std::string text = "Resultado " + std::to_string(result.code);
  for (const auto& entry : kSpoolTexts) {
    if (entry.code != result.code) continue;
    text = entry.message ? std::string(VANTO_MESSAGES(12, entry.message)) : std::string(entry.own);
    if (entry.code == platform::kSpoolFileUnreadable) text.insert(0, file);
  }
  text += " (" + where;
  if (!result.detail.empty()) text += ": " + platform::utf8ToAnsi(result.detail);
  return text + ")";
}

namespace {

std::string systemError(int error) { return platform::utf8ToAnsi(std::strerror(error)); }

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
    failOutput(cPort.empty() ? std::string("No se eligi\xF3 ning\xFA" "n puerto de impresi\xF3" "n")
                             : "El puerto " + cPort + " no lleva a ninguna impresora");
    return;
  }
  if (target.kind == platform::PortTarget::Kind::CupsQueue) {
    auto result = platform::spoolRaw(target.target, TempFile, kRawPrintTitle);
    if (result.code != platform::kSpoolOk)
      failOutput(spoolFailure(result, TempFile, "puerto " + cPort + ", cola " + target.target));
    return;
  }
  auto copy = platform::copyToDevice(TempFile, target.target);
  std::string where = " " + cPort + " (" + target.target + "): " + systemError(copy.error);
  switch (copy.stage) {
    case Stage::Done:
      break;
    case Stage::Source:
      failOutput("No se pudo leer el archivo de impresi\xF3" "n " + TempFile + ": " +
                 systemError(copy.error));
      break;
    case Stage::Device:
      failOutput("No se pudo abrir el puerto" + where);
      break;
    case Stage::Write:
      failOutput("No se pudo enviar el archivo de impresi\xF3" "n al puerto" + where);
      break;
  }
}

}  // namespace folio::engine
