/*
 * Ties the header's list of libtiff functions to one shared library object, built on the first
 * call and reused afterwards.
 */
#include "pdf/tiff_library.h"

namespace folio::pdf {
namespace {

using F = TiffFunctions;
constexpr platform::LibraryFunction<F> kTiffFunctions[] = {
    FOLIOPRN_TIFF_FUNCTIONS(FOLIOPRN_LIBRARY_ROW)};

}  // namespace

const platform::SharedLibrary<TiffFunctions>& libtiff() {
  static const platform::SharedLibrary<TiffFunctions> library("libtiff.so.6", kTiffFunctions);
  return library;
}

}  // namespace folio::pdf
