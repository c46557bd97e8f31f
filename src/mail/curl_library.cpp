#include "mail/curl_library.h"

namespace folio::mail {
namespace {

using F = CurlFunctions;
constexpr platform::LibraryFunction<F> kCurlFunctions[] = {
    FOLIOPRN_CURL_FUNCTIONS(FOLIOPRN_LIBRARY_ROW)};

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
