#pragma once
// The office module's one office of the run, which office_module.cpp hands to the program.
#include <string>

#include "office/office.h"

namespace folio::office::uno {

// As office::programOffice() and office::endProgramOffice(): started on first use, started
// again when it has died, ended when the program ends.
Result<Office*> programOffice();
void endProgramOffice();

}  // namespace folio::office::uno
