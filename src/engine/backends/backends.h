#pragma once
// One maker per back-end class, each defined in the file named after its output.
#include <memory>
#include <string_view>

#include "engine/tprintbase.h"

namespace folio::engine {

std::unique_ptr<TPRINTBASE> makeHbPrinter();        // THBPRINTER
std::unique_ptr<TPRINTBASE> makeMiniPrint();        // TMINIPRINT
std::unique_ptr<TPRINTBASE> makeDosPrint();         // TDOSPRINT
std::unique_ptr<TPRINTBASE> makeExcelPrint();       // TEXCELPRINT
std::unique_ptr<TPRINTBASE> makeCalcPrint();        // TCALCPRINT
std::unique_ptr<TPRINTBASE> makeRtfPrint();         // TRTFPRINT
std::unique_ptr<TPRINTBASE> makeCsvPrint();         // TCSVPRINT
std::unique_ptr<TPRINTBASE> makeHtmlPrint();        // THTMLPRINT
std::unique_ptr<TPRINTBASE> makePdfPrint();         // TPDFPRINT
std::unique_ptr<TPRINTBASE> makeRawPrint();         // TRAWPRINT
std::unique_ptr<TPRINTBASE> makeSpreadsheetPrint(); // TSPREADSHEETPRINT

// An output this build does not have: it refuses the job in SelPrinter with a clear message.
std::unique_ptr<TPRINTBASE> makeUnavailable(std::string_view library);

}  // namespace folio::engine
