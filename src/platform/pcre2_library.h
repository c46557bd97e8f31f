#pragma once
// PCRE2 (8-bit code units, UTF-8), opened the first time a job matches a pattern: only a burst
// run does, so every other run starts without it.
#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include "platform/shared_library.h"

namespace folio::platform {

struct Pcre2Functions {
  decltype(&::pcre2_code_free_8) pcre2_code_free;
  decltype(&::pcre2_compile_8) pcre2_compile;
  decltype(&::pcre2_get_error_message_8) pcre2_get_error_message;
  decltype(&::pcre2_get_ovector_pointer_8) pcre2_get_ovector_pointer;
  decltype(&::pcre2_match_8) pcre2_match;
  decltype(&::pcre2_match_context_create_8) pcre2_match_context_create;
  decltype(&::pcre2_match_context_free_8) pcre2_match_context_free;
  decltype(&::pcre2_match_data_create_from_pattern_8) pcre2_match_data_create_from_pattern;
  decltype(&::pcre2_match_data_free_8) pcre2_match_data_free;
  decltype(&::pcre2_pattern_info_8) pcre2_pattern_info;
  decltype(&::pcre2_set_depth_limit_8) pcre2_set_depth_limit;
  decltype(&::pcre2_set_heap_limit_8) pcre2_set_heap_limit;
  decltype(&::pcre2_set_match_limit_8) pcre2_set_match_limit;
};

const SharedLibrary<Pcre2Functions>& libpcre2();

}  // namespace folio::platform
