#include "mail/odf_media_type.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace folio::mail {
namespace {

constexpr const char* kSpreadsheet = FOLIOPRN_SOURCE_DIR "/tests/mail/fixtures/spreadsheet.odt";

// The fixture is what LibreOffice writes; the others are its first bytes bent one way each.
TEST(OdfMediaType, IsReadFromThePackagesFirstStoredEntryOnly) {
  const std::string real = folio::testing::readFile(kSpreadsheet);
  EXPECT_EQ(odfMediaTypeOfFile(kSpreadsheet), "application/vnd.oasis.opendocument.spreadsheet");

  std::string compressed = real;
  compressed[8] = 8;  // deflated: not the entry a package starts with
  std::string otherName = real;
  otherName[30] = 'M';
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c :
       {Case{"compressed", compressed}, Case{"other first entry", otherName},
        Case{"cut short", real.substr(0, 40)}, Case{"not a zip", "%PDF-1.3\n"}, Case{"empty", ""}})
    EXPECT_EQ(odfMediaType(c.bytes), std::nullopt) << c.name;

  EXPECT_EQ(odfMediaTypeOfFile("/no/such/file.odt"), std::nullopt);
  EXPECT_EQ(odfMediaTypeOfFile("/dev/null"), std::nullopt);
}

}  // namespace
}  // namespace folio::mail
