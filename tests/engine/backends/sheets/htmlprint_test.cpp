// What only the page has: its markup as a browser reads it.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/file_backend_job.h"

namespace folio::testing {
namespace {

TEST(Page, DeclaresUtf8AndWritesOneTableRowPerSheetRow) {
  TempDir dir;
  RecordingUi ui;
  auto engine = beginJob("HTMLPRINT", dir.file("doc").string());
  engine->PrintData(1, 0, "A\xF1o <1>");
  engine->PrintData(3, 2, "x");
  endJob(*engine);
  const std::string page = readFile(dir.file("doc.html"));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">"))
      << page;
  const std::string rows = page.substr(page.find("<tr>"));
  EXPECT_EQ(rows.substr(0, rows.find("</table>")),
            "<tr><td></td></tr>\r\n"
            "<tr><td>A\xC3\xB1o &lt;1&gt;</td></tr>\r\n"
            "<tr><td></td></tr>\r\n"
            "<tr><td>  x</td></tr>\r\n");
  EXPECT_TRUE(page.ends_with("</table>\r\n</body>\r\n</html>\r\n"));
}

// A browser without the job's face takes its Liberation twin, then the generic family: the
// columns stay lined up.
TEST(Page, EveryFaceHasItsFallbacks) {
  TempDir dir;
  RecordingUi ui;
  auto engine = beginJob("HTMLPRINT", dir.file("doc").string());
  engine->PrintData(1, 0, "a", std::string("Arial"));
  engine->PrintData(2, 0, "b", std::string("Times new Roman"));
  engine->PrintData(3, 0, "c", std::string("PF BARCODE 128"));
  endJob(*engine);
  const std::string page = readFile(dir.file("doc.html"));
  for (const char* family : {"font-family:'Courier New', 'Liberation Mono', monospace;",
                             "font-family:'Arial', 'Liberation Sans', sans-serif\"",
                             "font-family:'Times new Roman', 'Liberation Serif', serif\"",
                             "font-family:'PF BARCODE 128'\""})
    EXPECT_NE(page.find(family), std::string::npos) << family << "\n" << page;
}

// Control bytes of the report have no place in a page: they are left out, said once.
TEST(Page, ControlBytesAreLeftOutAndSaidOnce) {
  TempDir dir;
  RecordingUi ui;
  ::testing::internal::CaptureStderr();
  printReport("HTMLPRINT", dir.file("doc").string(),
              {{"a\x01"
                "b\x7F",
                "c\x1F\x81"
                "d\te"}});
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string file = dir.file("doc.html").string();
  const auto read = readWithPeer("html5lib", {file});
  EXPECT_EQ(read.at(file).error, "");
  EXPECT_EQ(read.at(file).cells, (CellMap{{{2, 1}, "ab"}, {{3, 1}, "cd\te"}}));
  EXPECT_NE(err.find("4 caracteres de control no caben en el documento " + file), std::string::npos)
      << err;
  EXPECT_EQ(err.find("caracteres de control"), err.rfind("caracteres de control")) << err;
}

}  // namespace
}  // namespace folio::testing
