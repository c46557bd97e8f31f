#pragma once
// libcurl, opened the first time a job sends mail, and set up for the whole process then.
#include <curl/curl.h>

#include "platform/shared_library.h"

namespace folio::mail {

// The functions taken from the library, each named once; curl_easy_setopt is variadic, as
// the library's own.
#define FOLIOPRN_CURL_FUNCTIONS(X) \
  X(curl_easy_cleanup)             \
  X(curl_easy_init)                \
  X(curl_easy_perform)             \
  X(curl_easy_setopt)              \
  X(curl_easy_strerror)            \
  X(curl_global_init)              \
  X(curl_mime_addpart)             \
  X(curl_mime_data)                \
  X(curl_mime_encoder)             \
  X(curl_mime_filedata)            \
  X(curl_mime_filename)            \
  X(curl_mime_free)                \
  X(curl_mime_init)                \
  X(curl_mime_type)                \
  X(curl_slist_append)             \
  X(curl_slist_free_all)           \
  X(curl_version_info)

struct CurlFunctions {
  FOLIOPRN_CURL_FUNCTIONS(FOLIOPRN_LIBRARY_POINTER)
};

// The one copy of the process, curl_global_init already called; problem() says why there is
// none.
const platform::SharedLibrary<CurlFunctions>& libcurl();

}  // namespace folio::mail
