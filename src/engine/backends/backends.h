#pragma once
// One maker per back-end class, each defined in the file named after its output; the table of
// outputs (engine/outputs.cpp) names them.
#include <memory>
#include <string_view>

#include "engine/tprintbase.h"

namespace folio::engine {

std::unique_ptr<TPRINTBASE> makeHbPrinter(std::string_view library);         // THBPRINTER
std::unique_ptr<TPRINTBASE> makeMiniPrint(std::string_view library);         // TMINIPRINT
std::unique_ptr<TPRINTBASE> makeDosPrint(std::string_view library);          // TDOSPRINT
std::unique_ptr<TPRINTBASE> makeExcelPrint(std::string_view library);        // TEXCELPRINT
std::unique_ptr<TPRINTBASE> makeRtfPrint(std::string_view library);          // TRTFPRINT
std::unique_ptr<TPRINTBASE> makeCsvPrint(std::string_view library);          // TCSVPRINT
std::unique_ptr<TPRINTBASE> makeHtmlPrint(std::string_view library);         // THTMLPRINT
std::unique_ptr<TPRINTBASE> makePdfPrint(std::string_view library);          // TPDFPRINT
std::unique_ptr<TPRINTBASE> makeRawPrint(std::string_view library);          // TRAWPRINT
std::unique_ptr<TPRINTBASE> makeSpreadsheetPrint(std::string_view library);  // TSPREADSHEETPRINT
std::unique_ptr<TPRINTBASE> makeCalcPrint(std::string_view library);         // TCALCPRINT

// An output this build does not have: it refuses the job in SelPrinter with a clear message.
std::unique_ptr<TPRINTBASE> makeUnavailable(std::string_view library);

}  // namespace folio::engine
