#pragma once
// The printer's Mail page in the web interface (/NAME/mail): the mail settings of a printer
// whose documents are mailed, shown and changed by administrators only. The password field is
// always empty: leaving it empty keeps the stored password.
#include <pappl/pappl.h>

#include <string>

namespace folio::printer_app {

// PAPPL's printer-creation callback: adds the page and its link to every printer, those loaded
// from the state file too. `data` is the state folder (a std::string that outlives the system).
void addMailPage(pappl_printer_t* printer, void* data);

}  // namespace folio::printer_app
