#pragma once
// libcups, opened the first time a job prints to CUPS or asks for the printers.
#include <cups/cups.h>

#include "platform/shared_library.h"

namespace folio::platform {

// The functions taken from the library, each named once.
#define FOLIOPRN_CUPS_FUNCTIONS(X) \
  X(cupsAddOption)                 \
  X(cupsCancelJob2)                \
  X(cupsCopyDestInfo)              \
  X(cupsCreateJob)                 \
  X(cupsFindDestDefault)           \
  X(cupsFindDestSupported)         \
  X(cupsFinishDocument)            \
  X(cupsFreeDestInfo)              \
  X(cupsFreeDests)                 \
  X(cupsFreeOptions)               \
  X(cupsGetDests2)                 \
  X(cupsGetNamedDest)              \
  X(cupsGetOption)                 \
  X(cupsLastError)                 \
  X(cupsLastErrorString)           \
  X(cupsServer)                    \
  X(cupsStartDocument)             \
  X(cupsWriteRequestData)          \
  X(ippGetCount)                   \
  X(ippGetInteger)                 \
  X(ippGetString)                  \
  X(ippPort)

struct CupsFunctions {
  FOLIOPRN_CUPS_FUNCTIONS(FOLIOPRN_LIBRARY_POINTER)
};

// The one copy of the process; problem() says why there is none.
const SharedLibrary<CupsFunctions>& libcups();

}  // namespace folio::platform
