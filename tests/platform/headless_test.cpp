/*
 * Checks when the program runs without a display, from the two display variables and a setting
 * that can force it.
 */
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace folio::platform {
namespace {

using testing::ScopedEnv;
using Setting = std::optional<std::string>;

TEST(Headless, FromDisplayVariablesOrForced) {
  struct Case {
    Setting display, wayland, forced;
    bool headless;
  };
  // An empty display variable counts as unset, so two empty ones mean headless. A forced 1 wins
  // over both displays, while 0 leaves a present display in use.
  const Case cases[] = {
      {":0", std::nullopt, std::nullopt, false},
      {std::nullopt, "wayland-0", std::nullopt, false},
      {std::nullopt, std::nullopt, std::nullopt, true},
      {"", "", std::nullopt, true},
      {":0", "wayland-0", "1", true},
      {":0", std::nullopt, "0", false},
  };
  for (const auto& c : cases) {
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    ScopedEnv forced("FOLIOPRN_HEADLESS", c.forced);
    EXPECT_EQ(headlessRequested(), c.headless)
        << c.display.value_or("-") << " " << c.wayland.value_or("-") << " "
        << c.forced.value_or("-");
  }
}

}  // namespace
}  // namespace folio::platform
