// An office module as another build of the program made it: same entry, another interface.
#include "office/module_table.h"

const folio::office::OfficeModule* folioprn_office_module() {
  static constexpr folio::office::OfficeModule kStale{"0.0-stale", nullptr, nullptr};
  return &kStale;
}
