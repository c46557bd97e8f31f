// The conversion passes ASCII over eight bytes at a time: every byte at every offset from the
// start of a text, and texts of every short length, convert as the table says.
#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace folio::platform {
namespace {

TEST(OemToAnsiInPlace, EveryByteAtEveryOffsetAsTheTableSays) {
  for (OemCodePage page : {OemCodePage::Cp850, OemCodePage::Cp437}) {
    const auto& table = oemToAnsiTable(page);
    for (size_t offset = 0; offset < 9; ++offset) {
      std::string text(offset, 'a');
      for (int b = 0; b < 256; ++b) {
        text += static_cast<char>(b);
        if (b % 11 == 0) text.append(b % 17, 'z');  // ASCII stretches of every length
      }
      std::string expected;
      for (char c : text) expected += static_cast<char>(table[static_cast<unsigned char>(c)]);
      oemToAnsiInPlace(text, page);
      EXPECT_EQ(text, expected) << "offset " << offset;
    }
    for (size_t length = 0; length < 20; ++length) {
      std::string text(length, '\xA4');
      oemToAnsiInPlace(text, page);
      EXPECT_EQ(text, std::string(length, static_cast<char>(table[0xA4])));
    }
  }
}

}  // namespace
}  // namespace folio::platform
