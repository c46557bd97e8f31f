/*
 * Ties the PCRE2 functions to their symbols in the shared library and gives callers one common
 * library object. The table pairs a struct member with the exported name, whose "_8" suffix is the
 * 8-bit build's.
 */
#include "platform/pcre2_library.h"

namespace folio::platform {
namespace {

using F = Pcre2Functions;
// A member added to Pcre2Functions needs its row here as well.
constexpr LibraryFunction<F> kPcre2Functions[] = {
    libraryFunction<&F::pcre2_code_free>("pcre2_code_free_8"),
    libraryFunction<&F::pcre2_compile>("pcre2_compile_8"),
    libraryFunction<&F::pcre2_get_error_message>("pcre2_get_error_message_8"),
    libraryFunction<&F::pcre2_get_ovector_pointer>("pcre2_get_ovector_pointer_8"),
    libraryFunction<&F::pcre2_match>("pcre2_match_8"),
    libraryFunction<&F::pcre2_match_context_create>("pcre2_match_context_create_8"),
    libraryFunction<&F::pcre2_match_context_free>("pcre2_match_context_free_8"),
    libraryFunction<&F::pcre2_match_data_create_from_pattern>(
        "pcre2_match_data_create_from_pattern_8"),
    libraryFunction<&F::pcre2_match_data_free>("pcre2_match_data_free_8"),
    libraryFunction<&F::pcre2_pattern_info>("pcre2_pattern_info_8"),
    libraryFunction<&F::pcre2_set_depth_limit>("pcre2_set_depth_limit_8"),
    libraryFunction<&F::pcre2_set_heap_limit>("pcre2_set_heap_limit_8"),
    libraryFunction<&F::pcre2_set_match_limit>("pcre2_set_match_limit_8"),
};

}  // namespace

// The static local is built by the first call, even with several threads arriving at once; later
// calls return the same object.
const SharedLibrary<Pcre2Functions>& libpcre2() {
  static const SharedLibrary<Pcre2Functions> library("libpcre2-8.so.0", kPcre2Functions);
  return library;
}

}  // namespace folio::platform
