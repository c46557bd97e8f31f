/*
 * Wraps dlopen and dlsym so that a null result comes with the loader's message, or with the
 * requested name when dlerror has none.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace folio::platform {
namespace {

std::string loaderError(const char* fallback) {
  const char* error = dlerror();
  return error ? error : fallback;
}

}  // namespace

void* openSharedLibrary(const char* soname, std::string& problem) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) problem = loaderError(soname);
  return library;
}

void* sharedLibraryFunction(void* library, const char* name, std::string& problem) {
  // Clears any earlier error, so that a message read after the lookup belongs to this dlsym.
  dlerror();
  void* address = dlsym(library, name);
  if (!address) problem = loaderError(name);
  return address;
}

}  // namespace folio::platform
