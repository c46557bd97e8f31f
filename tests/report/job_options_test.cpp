// The option string read once: the back-end choice and what the mail hand-off is told.
#include "report/job_options.h"

#include <gtest/gtest.h>

namespace folio::report {
namespace {

std::string_view libraryFor(std::string options) {
  return parseJobOptions(std::move(options)).output->library;
}

TEST(BackendChoice, FirstOptionOfTheTableWins) {
  EXPECT_EQ(libraryFor(""), "HBPRINTER");
  EXPECT_EQ(libraryFor("/LOOK1"), "HBPRINTER");
  EXPECT_EQ(libraryFor("/LOOK8/LOOK4"), "EXCELPRINT");
  EXPECT_EQ(libraryFor("/PRE/LOOK3"), "DOSPRINT");
  EXPECT_EQ(libraryFor("/LOOKA"), "RAWPRINT");
  EXPECT_EQ(libraryFor("/LOOKB"), "SPREADSHEETPRINT");
}

// Every option is a text anywhere in the string, overlaps included.
TEST(JobOptions, TheSubstringRuleWithItsOverlaps) {
  auto spooler = parseJobOptions("/SPOOL/LOOK6/DEL/EMAIL1");
  EXPECT_TRUE(spooler.spooler);
  EXPECT_TRUE(spooler.deleteReport);
  EXPECT_TRUE(spooler.setup.select);  // "/S" in "/SPOOL"
  EXPECT_TRUE(spooler.mail.email);    // "/EMAIL" in "/EMAIL1"
  EXPECT_TRUE(spooler.mail.smtp);
  EXPECT_EQ(spooler.text, "/SPOOL/LOOK6/DEL/EMAIL1");

  auto hidden = parseJobOptions("/NOVER/NOANSI/GRA!FIRM.DAT!/MULTI/MAR05/BCM3/BAR");
  EXPECT_FALSE(hidden.visibleWindow);  // "/NOVER" holds no "/V"
  EXPECT_TRUE(hidden.setup.hideProgress);
  EXPECT_FALSE(hidden.stream.convert);
  EXPECT_TRUE(hidden.logo.print);
  EXPECT_TRUE(hidden.logo.everyPage);  // MUL without its slash
  EXPECT_EQ(hidden.logo.definition, "FIRM.DAT");
  EXPECT_EQ(hidden.stream.margin, 5);
  EXPECT_EQ(hidden.stream.barcodeMargin, 3);
  EXPECT_TRUE(hidden.stream.drawBarcodes);
  EXPECT_TRUE(parseJobOptions("/VER").visibleWindow);
}

}  // namespace
}  // namespace folio::report
