// TRAWPRINT: the print file of TDOSPRINT, sent unchanged to a CUPS queue chosen by name, for
// printers that understand plain text and their own control codes.
#include <algorithm>

#include "engine/backends/backends.h"
#include "engine/backends/ports/dosprint.h"
#include "engine/messages.h"
#include "platform/printers.h"

namespace folio::engine {
namespace {

class TRAWPRINT final : public TDOSPRINT {
 public:
  void PrintMode() override {
    if (cPrintLibrary.starts_with("RAWPRINT")) PrintRaw();
  }
  virtual void PrintRaw();

 protected:
  void InitX() override { cPrintLibrary = "RAWPRINT"; }
  void SelPrinterX(bool lSelect, bool lPreview, bool lLandscape, std::optional<int> nPaperSize,
                   const std::optional<std::string>& cPrinter, std::optional<int> nQuality,
                   std::optional<int> nBin) override;

 private:
  void choosePrinter();
};

void TRAWPRINT::SelPrinterX(bool lSelect, bool, bool, std::optional<int>,
                            const std::optional<std::string>& printer, std::optional<int>,
                            std::optional<int>) {
  // A printer named by the caller is used without asking, as every back-end does.
  if (lSelect && !(printer && !printer->empty()))
    choosePrinter();
  else
    cPrinter = printer && !printer->empty() ? *printer : platform::defaultPrinter();
}

void TRAWPRINT::choosePrinter() {
  aPrinters.clear();
  for (auto& printer : platform::localPrinters()) aPrinters.push_back(std::move(printer.name));
  std::sort(aPrinters.begin(), aPrinters.end());

  std::string byDefault = platform::defaultPrinter();
  auto match = std::find_if(aPrinters.begin(), aPrinters.end(),
                            [&](const std::string& name) { return name.starts_with(byDefault); });
  std::optional<int> preselected;
  if (match != aPrinters.end()) preselected = static_cast<int>(match - aPrinters.begin());

  if (auto entry = chooseEntry(aPrinters, preselected)) cPrinter = *entry;
}

// As PrintDos, without the pause: the file is complete before spooling starts. A printer that
// is not there (no name, no such queue, no server) means the job had nowhere to go: lPrError,
// as for any job without a printer, rather than an output that failed on the way.
void TRAWPRINT::PrintRaw() {
  if (cPrinter.empty()) {
    failOutput(message(Message::NoPrinter));
    lPrError = true;
    return;
  }
  auto result = platform::spoolRaw(cPrinter, TempFile, kRawPrintTitle);
  if (result.code == platform::kSpoolOk) return;
  failOutput(spoolFailure(result, TempFile, "impresora " + cPrinter));
  if (result.code == platform::kSpoolNoPrinter) lPrError = true;
}

}  // namespace

std::unique_ptr<TPRINTBASE> makeRawPrint(std::string_view) { return std::make_unique<TRAWPRINT>(); }

}  // namespace folio::engine
