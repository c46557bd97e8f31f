/*
 * Fills the table of fontconfig functions on the first call; the function-local static is
 * initialised once even when several threads make that call together.
 */
#include "platform/fontconfig_library.h"

namespace folio::platform {
namespace {

using F = FontconfigFunctions;
constexpr LibraryFunction<F> kFontconfigFunctions[] = {
    FOLIOPRN_FONTCONFIG_FUNCTIONS(FOLIOPRN_LIBRARY_ROW)};

}  // namespace

const SharedLibrary<FontconfigFunctions>& libfontconfig() {
  static const SharedLibrary<FontconfigFunctions> library("libfontconfig.so.1",
                                                          kFontconfigFunctions);
  return library;
}

}  // namespace folio::platform
