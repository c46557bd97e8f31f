#pragma once
// The web interface's own texts (the set-up's labels, the drivers' names) in English and
// Spanish, from the strings files of src/printer_app/strings, built into the program; PAPPL
// picks them by the browser's language, beside its own.
#include <pappl/pappl.h>

namespace folio::printer_app {

void addWebStrings(pappl_system_t* system);

}  // namespace folio::printer_app
