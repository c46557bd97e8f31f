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
            "<tr></tr>\r\n"
            "<tr><td>A\xC3\xB1o &lt;1&gt;</td></tr>\r\n"
            "<tr></tr>\r\n"
            "<tr><td>  x</td></tr>\r\n");
  EXPECT_TRUE(page.ends_with("</table>\r\n</body>\r\n</html>\r\n"));
}

}  // namespace
}  // namespace folio::testing
