/*
 * Finds a library name's row in the output table and calls its maker; a name no row matches gets
 * MINIPRINT from the view overload, HBPRINTER from the optional one.
 */
#include "engine/tprint.h"

#include "engine/outputs.h"

namespace folio::engine {
namespace {

std::unique_ptr<TPRINTBASE> make(const Output& output) { return output.make(output.library); }

const Output& miniPrint() { return *outputForLibrary("MINIPRINT"); }

}  // namespace

std::unique_ptr<TPRINTBASE> TPRINT(std::string_view cLibrary) {
  const Output* output = outputForLibrary(cLibrary);
  return make(output ? *output : miniPrint());
}

std::unique_ptr<TPRINTBASE> TPRINT(std::optional<std::string>& library) {
  if (!library) {
    // The caller gets the chosen name back.
    library = "MINIPRINT";
    return make(miniPrint());
  }
  const Output* output = outputForLibrary(*library);
  return make(output ? *output : defaultOutput());
}

}  // namespace folio::engine
