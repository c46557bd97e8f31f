#include "engine/tprint.h"

#include <array>

#include "engine/backends/backends.h"

namespace folio::engine {
namespace {

// Matching order; a library name selects the first entry it begins with.
constexpr std::array<BackendEntry, 11> kBackends = {{
    {"HBPRINTER", makeHbPrinter},
    {"MINIPRINT", makeMiniPrint},
    {"DOSPRINT", makeDosPrint},
    {"EXCELPRINT", makeExcelPrint},
    {"CALCPRINT", makeCalcPrint},
    {"RTFPRINT", makeRtfPrint},
    {"CSVPRINT", makeCsvPrint},
    {"HTMLPRINT", makeHtmlPrint},
    {"PDFPRINT", makePdfPrint},
    {"RAWPRINT", makeRawPrint},
    {"SPREADSHEETPRINT", makeSpreadsheetPrint},
}};

const BackendEntry* match(std::string_view library) {
  for (const auto& entry : kBackends)
    if (library.starts_with(entry.name)) return &entry;
  return nullptr;
}

}  // namespace

std::optional<std::string>& VANTO_PRINTLIBRARY() {
  static std::optional<std::string> library;
  return library;
}

std::span<const BackendEntry> backendTable() { return kBackends; }

std::unique_ptr<TPRINTBASE> TPRINT() {
  auto& library = VANTO_PRINTLIBRARY();
  if (!library) {
    library = "MINIPRINT";
    return makeMiniPrint();
  }
  const BackendEntry* entry = match(*library);
  return entry ? entry->make() : makeHbPrinter();
}

std::unique_ptr<TPRINTBASE> TPRINT(std::string_view cLibrary) {
  const BackendEntry* entry = match(cLibrary);
  return entry ? entry->make() : makeMiniPrint();
}

}  // namespace folio::engine
