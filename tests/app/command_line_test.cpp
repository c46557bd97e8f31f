/*
 * Checks that fontSizeFor reads the width from the text's first characters, so "800" counts as
 * "80".
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace folio::app {
namespace {

TEST(Width, BeginsWithOneOfTheSixValues) {
  EXPECT_EQ(fontSizeFor("80"), 12);
  EXPECT_EQ(fontSizeFor("800"), 12);
  EXPECT_EQ(fontSizeFor("96"), 10);
  EXPECT_EQ(fontSizeFor("1200"), 8);
  EXPECT_EQ(fontSizeFor("140"), 7);
  EXPECT_EQ(fontSizeFor("160"), 6);
  EXPECT_EQ(fontSizeFor("180"), 5);
  // The match starts at the first character: half a width or a leading blank gives nullopt.
  EXPECT_EQ(fontSizeFor("8"), std::nullopt);
  EXPECT_EQ(fontSizeFor(""), std::nullopt);
  EXPECT_EQ(fontSizeFor(" 80"), std::nullopt);
}

}  // namespace
}  // namespace folio::app
