#include "printer_app/web_strings.h"

#include <array>

#include "printer_app/strings_data.h"  // generated: kEnglishStrings, kSpanishStrings

namespace folio::printer_app {
namespace {

struct StringsFile {
  const char* path;
  const char* language;
  const char* data;
};
constexpr std::array<StringsFile, 2> kStrings = {{
    {"/folioprn/en.strings", "en", kEnglishStrings},
    {"/folioprn/es.strings", "es", kSpanishStrings},
}};

}  // namespace

void addWebStrings(pappl_system_t* system) {
  for (const StringsFile& strings : kStrings) {
    papplSystemAddStringsData(system, strings.path, strings.language, strings.data);
    // The texts stay in the system's localizations; the resource goes again, since PAPPL 1.3
    // adds printer-strings-languages-supported to the printer's attributes once more on every
    // Get-Printer-Attributes while a strings resource exists: a printer whose clients poll it
    // would grow without end and answer with duplicate attributes.
    papplSystemRemoveResource(system, strings.path);
  }
}

}  // namespace folio::printer_app
