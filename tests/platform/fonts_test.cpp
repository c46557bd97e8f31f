// Fonts as fontconfig knows them: a family that is installed, and one that only a substitute
// would stand in for.
#include "platform/fonts.h"

#include <gtest/gtest.h>

namespace folio::platform {
namespace {

TEST(Fonts, AFamilyIsInstalledOnlyByItsOwnName) {
  EXPECT_TRUE(fontFamilyInstalled("Liberation Mono"));  // fonts-liberation
  EXPECT_TRUE(fontFamilyInstalled("liberation mono"));
  EXPECT_FALSE(fontFamilyInstalled("PF BARCODE 128"));  // fontconfig would substitute it
  EXPECT_FALSE(fontFamilyInstalled(""));
}

}  // namespace
}  // namespace folio::platform
