/*
 * Ties the header's list of libpng functions to one shared library object, built on the first call
 * and reused afterwards.
 */
#include "pdf/png_library.h"

namespace folio::pdf {
namespace {

using F = PngFunctions;
constexpr platform::LibraryFunction<F> kPngFunctions[] = {
    FOLIOPRN_PNG_FUNCTIONS(FOLIOPRN_LIBRARY_ROW)};

}  // namespace

const platform::SharedLibrary<PngFunctions>& libpng() {
  static const platform::SharedLibrary<PngFunctions> library("libpng16.so.16", kPngFunctions);
  return library;
}

}  // namespace folio::pdf
