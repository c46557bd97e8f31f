#pragma once
// What the office module (folioprn-office.so, the UNO client and the office libraries it pulls
// in) hands to the program that opens it: one table, its only exported symbol, so that a run
// maps the office's libraries only once a job asks for the office.
#include <string>

#include "office/office.h"

namespace folio::office {

struct OfficeModule {
  // The interface the module was built against; the program refuses any but its own, so that a
  // module left from another build is never called. Always the first field.
  const char* version;
  // As programOffice() and endProgramOffice() in office.h, for the module's one office of the
  // run. Its objects are the module's own: its exceptions are of the module's own types.
  Result<Office*> (*programOffice)();
  void (*endProgramOffice)();
};

// Made from the interface headers' contents when the project is configured.
inline constexpr const char* kOfficeModuleVersion = FOLIOPRN_OFFICE_MODULE_VERSION;
inline constexpr const char* kOfficeModuleFile = "folioprn-office.so";
inline constexpr const char* kOfficeModuleEntry = "folioprn_office_module";

}  // namespace folio::office

// The module's table (kOfficeModuleEntry), the same object for the whole run: defined in the
// module only, looked up by the program.
extern "C" __attribute__((visibility("default"))) const folio::office::OfficeModule*
folioprn_office_module();
