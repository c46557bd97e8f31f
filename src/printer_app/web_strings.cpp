#include "printer_app/web_strings.h"

#include "printer_app/strings_data.h"  // generated: kEnglishStrings, kSpanishStrings

namespace folio::printer_app {

void addWebStrings(pappl_system_t* system) {
  papplSystemAddStringsData(system, "/folioprn/en.strings", "en", kEnglishStrings);
  papplSystemAddStringsData(system, "/folioprn/es.strings", "es", kSpanishStrings);
}

}  // namespace folio::printer_app
