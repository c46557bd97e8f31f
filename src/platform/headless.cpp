/*
 * Only the exact value "1" forces headless mode; anything else leaves it to the two display
 * variables, where an empty one counts as unset.
 */
#include "platform/headless.h"

#include <cstdlib>
#include <string_view>

namespace folio::platform {
namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool headlessRequested() {
  const char* forced = std::getenv("FOLIOPRN_HEADLESS");
  if (forced && std::string_view(forced) == "1") return true;
  return !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
}

}  // namespace folio::platform
