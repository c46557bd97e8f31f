#pragma once
// fontconfig, opened the first time a job asks which fonts are installed: the file outputs
// never do.
#include <fontconfig/fontconfig.h>

#include "platform/shared_library.h"

namespace folio::platform {

// The functions taken from the library, each named once.
#define FOLIOPRN_FONTCONFIG_FUNCTIONS(X) \
  X(FcFontList)                          \
  X(FcFontSetDestroy)                    \
  X(FcInit)                              \
  X(FcObjectSetAdd)                      \
  X(FcObjectSetCreate)                   \
  X(FcObjectSetDestroy)                  \
  X(FcPatternAddString)                  \
  X(FcPatternCreate)                     \
  X(FcPatternDestroy)                    \
  X(FcPatternGetString)

struct FontconfigFunctions {
  FOLIOPRN_FONTCONFIG_FUNCTIONS(FOLIOPRN_LIBRARY_POINTER)
};

// The one copy of the process; problem() says why there is none.
const SharedLibrary<FontconfigFunctions>& libfontconfig();

}  // namespace folio::platform
