// The office module's entry, its only exported symbol.
#include "office/office_module.h"

#include "office/uno/program_office.h"

const folio::office::OfficeModule* folioprn_office_module() {
  using namespace folio::office;
  static constexpr OfficeModule kModule{kOfficeModuleVersion, &uno::programOffice,
                                        &uno::endProgramOffice};
  return &kModule;
}
