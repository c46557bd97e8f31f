#pragma once
// libcurl, opened the first time a job sends mail, and set up for the whole process then.
#include <curl/curl.h>

#include "platform/shared_library.h"

namespace folio::mail {

struct CurlFunctions {
  decltype(&::curl_easy_cleanup) curl_easy_cleanup;
  decltype(&::curl_easy_init) curl_easy_init;
  decltype(&::curl_easy_perform) curl_easy_perform;
  decltype(&::curl_easy_setopt) curl_easy_setopt;  // variadic, as the library's own
  decltype(&::curl_easy_strerror) curl_easy_strerror;
  decltype(&::curl_global_init) curl_global_init;
  decltype(&::curl_mime_addpart) curl_mime_addpart;
  decltype(&::curl_mime_data) curl_mime_data;
  decltype(&::curl_mime_encoder) curl_mime_encoder;
  decltype(&::curl_mime_filedata) curl_mime_filedata;
  decltype(&::curl_mime_filename) curl_mime_filename;
  decltype(&::curl_mime_free) curl_mime_free;
  decltype(&::curl_mime_init) curl_mime_init;
  decltype(&::curl_mime_type) curl_mime_type;
  decltype(&::curl_slist_append) curl_slist_append;
  decltype(&::curl_slist_free_all) curl_slist_free_all;
  decltype(&::curl_version_info) curl_version_info;
};

// The one copy of the process, curl_global_init already called; problem() says why there is
// none.
const platform::SharedLibrary<CurlFunctions>& libcurl();

}  // namespace folio::mail
