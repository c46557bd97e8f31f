// The office module's entry, its only exported symbol.
#include "office/module_table.h"

#include "office/uno/run_office.h"

const folio::office::OfficeModule* folioprn_office_module() {
  using namespace folio::office;
  static constexpr OfficeModule kModule{kOfficeModuleVersion, &uno::programOffice,
                                        &uno::endProgramOffice};
  return &kModule;
}
