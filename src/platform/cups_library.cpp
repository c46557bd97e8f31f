/*
 * Ties the header's list of libcups functions to one shared library object, built on first call
 * and then reused.
 */
#include "platform/cups_library.h"

namespace folio::platform {
namespace {

using F = CupsFunctions;
constexpr LibraryFunction<F> kCupsFunctions[] = {FOLIOPRN_CUPS_FUNCTIONS(FOLIOPRN_LIBRARY_ROW)};

}  // namespace

const SharedLibrary<CupsFunctions>& libcups() {
  static const SharedLibrary<CupsFunctions> library("libcups.so.2", kCupsFunctions);
  return library;
}

}  // namespace folio::platform
