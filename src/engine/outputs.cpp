#include "engine/outputs.h"

#include <array>

#include "engine/backends/backends.h"

namespace folio::engine {
namespace {

// The makers of outputs this build does not have yet are makeUnavailable: such a job is
// refused in SelPrinter with a clear message. Each back-end is the file named after its library
// (hbprinter.cpp, pdfprint.cpp, ...) in the room of engine/backends/ of its kind:
//   printers/   HBPRINTER, MINIPRINT             the desktop printers
//   ports/      DOSPRINT, RAWPRINT               the report's bytes to a port or a queue
//   documents/  RTFPRINT, CSVPRINT, PDFPRINT     the text documents
//   sheets/     EXCELPRINT, HTMLPRINT, CALCPRINT, SPREADSHEETPRINT   the sheets
constexpr std::array<Output, 11> kOutputs = {{
    {"", "HBPRINTER", makeHbPrinter, "", Document::None, Drawing::Qt},
    {"/LOOK2", "MINIPRINT", makeMiniPrint, "", Document::None, Drawing::Qt},
    {"/LOOK3", "DOSPRINT", makeDosPrint, "", Document::None},
    {"/LOOK4", "EXCELPRINT", makeExcelPrint, ".xlsx", Document::Mailed},
    {"/LOOK5", "RTFPRINT", makeRtfPrint, ".rtf", Document::Mailed},
    {"/LOOK6", "CSVPRINT", makeCsvPrint, ".csv", Document::Mailed},
    {"/LOOK7", "HTMLPRINT", makeHtmlPrint, ".html", Document::Mailed},
    {"/LOOK8", "PDFPRINT", makePdfPrint, ".pdf", Document::Mailed},
    {"/LOOK9", "CALCPRINT", makeCalcPrint, ".odt", Document::Mailed},
    {"/LOOKA", "RAWPRINT", makeRawPrint, "", Document::None},
    {"/LOOKB", "SPREADSHEETPRINT", makeSpreadsheetPrint, ".xls", Document::NotMailed},
}};

}  // namespace

std::span<const Output> outputs() { return kOutputs; }

const Output& defaultOutput() { return kOutputs[0]; }

const Output* outputForLibrary(std::string_view library) {
  for (const auto& output : kOutputs)
    if (library.starts_with(output.library)) return &output;
  return nullptr;
}

}  // namespace folio::engine
