#include "mail/curl_library.h"

namespace folio::mail {
namespace {

using F = CurlFunctions;
constexpr platform::LibraryFunction<F> kCurlFunctions[] = {
    platform::libraryFunction<&F::curl_easy_cleanup>("curl_easy_cleanup"),
    platform::libraryFunction<&F::curl_easy_init>("curl_easy_init"),
    platform::libraryFunction<&F::curl_easy_perform>("curl_easy_perform"),
    platform::libraryFunction<&F::curl_easy_setopt>("curl_easy_setopt"),
    platform::libraryFunction<&F::curl_easy_strerror>("curl_easy_strerror"),
    platform::libraryFunction<&F::curl_global_init>("curl_global_init"),
    platform::libraryFunction<&F::curl_mime_addpart>("curl_mime_addpart"),
    platform::libraryFunction<&F::curl_mime_data>("curl_mime_data"),
    platform::libraryFunction<&F::curl_mime_encoder>("curl_mime_encoder"),
    platform::libraryFunction<&F::curl_mime_filedata>("curl_mime_filedata"),
    platform::libraryFunction<&F::curl_mime_filename>("curl_mime_filename"),
    platform::libraryFunction<&F::curl_mime_free>("curl_mime_free"),
    platform::libraryFunction<&F::curl_mime_init>("curl_mime_init"),
    platform::libraryFunction<&F::curl_mime_type>("curl_mime_type"),
    platform::libraryFunction<&F::curl_slist_append>("curl_slist_append"),
    platform::libraryFunction<&F::curl_slist_free_all>("curl_slist_free_all"),
    platform::libraryFunction<&F::curl_version_info>("curl_version_info"),
};

platform::SharedLibrary<CurlFunctions> openCurl() {
  platform::SharedLibrary<CurlFunctions> library("libcurl.so.4", kCurlFunctions);
  // Once, before any handle and while no other thread uses the library, as it asks.
  if (library) library->curl_global_init(CURL_GLOBAL_DEFAULT);
  return library;
}

}  // namespace

const platform::SharedLibrary<CurlFunctions>& libcurl() {
  static const platform::SharedLibrary<CurlFunctions> library = openCurl();
  return library;
}

}  // namespace folio::mail
