#include "platform/fontconfig_library.h"

namespace folio::platform {
namespace {

using F = FontconfigFunctions;
constexpr LibraryFunction<F> kFontconfigFunctions[] = {
    libraryFunction<&F::FcFontList>("FcFontList"),
    libraryFunction<&F::FcFontSetDestroy>("FcFontSetDestroy"),
    libraryFunction<&F::FcInit>("FcInit"),
    libraryFunction<&F::FcObjectSetAdd>("FcObjectSetAdd"),
    libraryFunction<&F::FcObjectSetCreate>("FcObjectSetCreate"),
    libraryFunction<&F::FcObjectSetDestroy>("FcObjectSetDestroy"),
    libraryFunction<&F::FcPatternAddString>("FcPatternAddString"),
    libraryFunction<&F::FcPatternCreate>("FcPatternCreate"),
    libraryFunction<&F::FcPatternDestroy>("FcPatternDestroy"),
    libraryFunction<&F::FcPatternGetString>("FcPatternGetString"),
};

}  // namespace

const SharedLibrary<FontconfigFunctions>& libfontconfig() {
  static const SharedLibrary<FontconfigFunctions> library("libfontconfig.so.1",
                                                          kFontconfigFunctions);
  return library;
}

}  // namespace folio::platform
