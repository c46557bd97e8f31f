#pragma once
// One maker per back-end class, each defined in the file named after its output, in the room of
// its kind; the table of outputs (engine/outputs.cpp) names them.
#include <memory>
#include <string_view>

#include "engine/tprintbase.h"

namespace folio::engine {

// printers/: the desktop printers, pages drawn through the printing interface of ui/.
std::unique_ptr<TPRINTBASE> makeHbPrinter(std::string_view library);         // THBPRINTER
std::unique_ptr<TPRINTBASE> makeMiniPrint(std::string_view library);         // TMINIPRINT

// documents/: the text documents written into a byte sink.
std::unique_ptr<TPRINTBASE> makePdfPrint(std::string_view library);          // TPDFPRINT
std::unique_ptr<TPRINTBASE> makeRtfPrint(std::string_view library);          // TRTFPRINT
std::unique_ptr<TPRINTBASE> makeCsvPrint(std::string_view library);          // TCSVPRINT

// sheets/: the report laid out as a sheet's rows and cells.
std::unique_ptr<TPRINTBASE> makeExcelPrint(std::string_view library);        // TEXCELPRINT
std::unique_ptr<TPRINTBASE> makeHtmlPrint(std::string_view library);         // THTMLPRINT
std::unique_ptr<TPRINTBASE> makeSpreadsheetPrint(std::string_view library);  // TSPREADSHEETPRINT
std::unique_ptr<TPRINTBASE> makeCalcPrint(std::string_view library);         // TCALCPRINT

// ports/: the report's bytes sent on to a DOS port or a printer queue.
std::unique_ptr<TPRINTBASE> makeDosPrint(std::string_view library);          // TDOSPRINT
std::unique_ptr<TPRINTBASE> makeRawPrint(std::string_view library);          // TRAWPRINT

// An output this build does not have: it refuses the job in SelPrinter with a clear message.
std::unique_ptr<TPRINTBASE> makeUnavailable(std::string_view library);

}  // namespace folio::engine
