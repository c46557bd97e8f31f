/*
 * Checks that PARSENAME cuts the last path component at its first dot, adds the requested
 * extension in lower case, and puts a name without a folder in the directory that
 * XDG_DOCUMENTS_DIR names, which the fixture sets to a temporary one around each test.
 */
#include "engine/parsename.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_dir.h"

namespace folio::engine {
namespace {

class ParseName : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_DOCUMENTS_DIR", docs.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_DOCUMENTS_DIR"); }
  std::string inDocs(const std::string& name) { return docs.path().string() + "/" + name; }
  testing::TempDir docs;
};

TEST_F(ParseName, PlainNamesGoToTheDocumentsFolder) {
  EXPECT_EQ(PARSENAME("list", "pdf"), inDocs("list.pdf"));
  EXPECT_EQ(PARSENAME("report.txt", "RTF"), inDocs("report.rtf"));
  EXPECT_EQ(PARSENAME("a.b.c", "csv"), inDocs("a.csv"));
}

TEST_F(ParseName, OnlyTheLastComponentLosesItsExtension) {
  EXPECT_EQ(PARSENAME("C:\\out\\report.txt", "XLS"), "C:\\out\\report.xls");
  EXPECT_EQ(PARSENAME("C:\\dir.x\\list", "pdf"), "C:\\dir.x\\list.pdf");
  // The dot in a.b belongs to a folder, so only c gains .rtf.
  EXPECT_EQ(PARSENAME("a.b\\c", "rtf"), "a.b\\c.rtf");
  EXPECT_EQ(PARSENAME("/srv/out.d/list.txt", "pdf"), "/srv/out.d/list.pdf");
}

TEST_F(ParseName, SlashOptionTurnsEveryBackslash) {
  EXPECT_EQ(PARSENAME("C:\\out\\report", "pdf", true), "C:/out/report.pdf");
}

}  // namespace
}  // namespace folio::engine
