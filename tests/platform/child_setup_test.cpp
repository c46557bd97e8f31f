/*
 * Checks the environment handed to a child process, where a setting replaces the variable of the
 * same name, and the splitter that turns output arriving in arbitrary pieces into a bounded list
 * of lines.
 */
#include "platform/child_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scoped_env.h"

namespace folio::platform {
namespace {

// A setting takes the place of its own name only: a longer name that begins with it stays.
TEST(ChildSetup, TheEnvironmentHasEachSettingInPlaceOfItsOwnName) {
  testing::ScopedEnv headless("FOLIOPRN_HEADLESS", "0");
  testing::ScopedEnv longer("FOLIOPRN_HEADLESS_NOT", "kept");
  const std::vector<std::string> env = environmentWith({"FOLIOPRN_HEADLESS=1"});
  EXPECT_EQ(std::count(env.begin(), env.end(), "FOLIOPRN_HEADLESS=1"), 1);
  EXPECT_EQ(std::count(env.begin(), env.end(), "FOLIOPRN_HEADLESS=0"), 0);
  EXPECT_EQ(std::count(env.begin(), env.end(), "FOLIOPRN_HEADLESS_NOT=kept"), 1);
}

TEST(ChildSetup, OutputLinesAreBoundedAndTheLastOneCountsUnended) {
  std::vector<std::string> lines;
  {
    // "dos" arrives in two pieces and must be joined. "tres" has no newline, so it can count as a
    // line only once the scope ends and nothing more can follow.
    OutputLines output(lines);
    output.add("uno\ndo");
    output.add("s\ntres");
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"uno", "dos", "tres"}));

  std::vector<std::string> many;
  {
    OutputLines output(many);
    for (int i = 0; i < 1000; ++i) output.add("línea\n");
  }
  EXPECT_EQ(many.size(), OutputLines::kMostLines);
}

}  // namespace
}  // namespace folio::platform
