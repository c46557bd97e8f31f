#pragma once
// libcups, opened the first time a job prints to CUPS or asks for the printers.
#include <cups/cups.h>

#include "platform/shared_library.h"

namespace folio::platform {

struct CupsFunctions {
  decltype(&::cupsAddOption) cupsAddOption;
  decltype(&::cupsCancelJob2) cupsCancelJob2;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
  decltype(&::cupsCreateJob) cupsCreateJob;
  decltype(&::cupsFindDestDefault) cupsFindDestDefault;
  decltype(&::cupsFindDestSupported) cupsFindDestSupported;
  decltype(&::cupsFinishDocument) cupsFinishDocument;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsFreeOptions) cupsFreeOptions;
  decltype(&::cupsGetDests2) cupsGetDests2;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsGetOption) cupsGetOption;
  decltype(&::cupsLastError) cupsLastError;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::cupsServer) cupsServer;
  decltype(&::cupsStartDocument) cupsStartDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::ippGetCount) ippGetCount;
  decltype(&::ippGetInteger) ippGetInteger;
  decltype(&::ippGetString) ippGetString;
  decltype(&::ippPort) ippPort;
};

// The one copy of the process; problem() says why there is none.
const SharedLibrary<CupsFunctions>& libcups();

}  // namespace folio::platform
