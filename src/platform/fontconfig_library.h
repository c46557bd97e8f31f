#pragma once
// fontconfig, opened the first time a job asks which fonts are installed: the file outputs
// never do.
#include <fontconfig/fontconfig.h>

#include "platform/shared_library.h"

namespace folio::platform {

struct FontconfigFunctions {
  decltype(&::FcFontList) FcFontList;
  decltype(&::FcFontSetDestroy) FcFontSetDestroy;
  decltype(&::FcInit) FcInit;
  decltype(&::FcObjectSetAdd) FcObjectSetAdd;
  decltype(&::FcObjectSetCreate) FcObjectSetCreate;
  decltype(&::FcObjectSetDestroy) FcObjectSetDestroy;
  decltype(&::FcPatternAddString) FcPatternAddString;
  decltype(&::FcPatternCreate) FcPatternCreate;
  decltype(&::FcPatternDestroy) FcPatternDestroy;
  decltype(&::FcPatternGetString) FcPatternGetString;
};

// The one copy of the process; problem() says why there is none.
const SharedLibrary<FontconfigFunctions>& libfontconfig();

}  // namespace folio::platform
