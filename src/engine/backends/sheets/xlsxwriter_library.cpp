/*
 * Opens libxlsxwriter on the first call and hands later callers the same object; its function
 * table is generated from the list that also declares the pointers, so both agree.
 */
#include "engine/backends/sheets/xlsxwriter_library.h"

namespace folio::engine {
namespace {

using F = XlsxwriterFunctions;
constexpr platform::LibraryFunction<F> kXlsxwriterFunctions[] = {
    FOLIOPRN_XLSXWRITER_FUNCTIONS(FOLIOPRN_LIBRARY_ROW)};

}  // namespace

const platform::SharedLibrary<XlsxwriterFunctions>& libxlsxwriter() {
  static const platform::SharedLibrary<XlsxwriterFunctions> library("libxlsxwriter.so.4",
                                                                    kXlsxwriterFunctions);
  return library;
}

}  // namespace folio::engine
