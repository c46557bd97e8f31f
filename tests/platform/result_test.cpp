#include "platform/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace folio {
namespace {

Result<int> parsed(bool good) {
  if (!good) return fail("no es un número");
  return 7;
}

// A failure is a failure whatever its words, even none: success is never told by an empty text.
TEST(Result, SuccessAndFailureAreToldByTheStateNotByTheText) {
  const Status done;
  const Status failedWithoutWords = fail("");
  EXPECT_TRUE(done.ok());
  EXPECT_FALSE(failedWithoutWords.ok());

  auto good = parsed(true);
  auto bad = parsed(false);
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 7);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.message(), "no es un número");
  const Status passedOn = bad.failure();
  EXPECT_EQ(passedOn.message(), "no es un número");
}

TEST(Result, HoldsAValueThatOnlyMoves) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(3);
  ASSERT_TRUE(made);
  std::unique_ptr<int> taken = std::move(made).value();
  EXPECT_EQ(*taken, 3);
}

}  // namespace
}  // namespace folio
