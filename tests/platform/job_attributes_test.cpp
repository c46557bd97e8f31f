// The Windows printer settings of a job as the IPP attributes CUPS takes.
#include "platform/job_attributes.h"

#include <gtest/gtest.h>

namespace folio::platform {
namespace {

TEST(JobAttributes, PaperSourcesBecomeMediaSourceKeywords) {
  struct Case {
    int bin;
    std::optional<std::string> keyword;
  };
  for (const Case& c : {Case{1, "top"}, Case{2, "bottom"}, Case{4, "manual"}, Case{7, "auto"},
                        Case{11, "large-capacity"}, Case{256, "tray-1"}, Case{260, "tray-5"},
                        Case{9, std::nullopt}, Case{0, std::nullopt}, Case{-1, std::nullopt}})
    EXPECT_EQ(mediaSourceKeyword(c.bin), c.keyword) << c.bin;
}

TEST(JobAttributes, QualityLevelsAndResolutions) {
  EXPECT_EQ(ippQuality(-1), 3);  // draft
  EXPECT_EQ(ippQuality(-2), 3);  // low has no level of its own: draft
  EXPECT_EQ(ippQuality(-3), 4);  // medium, MiniPrint's default: normal
  EXPECT_EQ(ippQuality(-4), 5);  // high
  EXPECT_EQ(ippQuality(-5), std::nullopt);
  EXPECT_EQ(ippQuality(600), std::nullopt);

  auto medium = qualityOption(-3);
  ASSERT_TRUE(medium);
  EXPECT_EQ(medium->name, "print-quality");
  EXPECT_EQ(medium->value, "4");
  auto dpi = qualityOption(300);
  ASSERT_TRUE(dpi);
  EXPECT_EQ(dpi->name, "printer-resolution");
  EXPECT_EQ(dpi->value, "300dpi");
  EXPECT_FALSE(qualityOption(0));
}

}  // namespace
}  // namespace folio::platform
