/*
 * Checks the two pieces that make up a spooled document's name. One ReportStamps object is asked
 * for several times in a row, since it remembers what it handed out and numbers repeats; the name
 * patterns are filled from fixed values, so those cases need no clock.
 */
#include "spool/report_naming.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/scoped_env.h"

namespace folio::spool {
namespace {

// The stamps are the local time: the test sets the zone so that its figures stay the same.
class Stamps : public ::testing::Test {
 protected:
  // The member zone is initialised before this body runs, so tzset already reads UTC0 here.
  Stamps() { ::tzset(); }
  ~Stamps() override { ::tzset(); }
  testing::ScopedEnv zone{"TZ", "UTC0"};
};

TEST_F(Stamps, EachReportOfOneSecondGetsTheNextNumber) {
  ReportStamps stamps;
  const std::time_t second = 1797811200;  // 2026-12-21 00:00:00 UTC
  EXPECT_EQ(stamps.next(second), "20261221-000000");
  EXPECT_EQ(stamps.next(second), "20261221-000000 (2)");
  EXPECT_EQ(stamps.next(second), "20261221-000000 (3)");
  // 61 seconds later is 00:01:01, a new stamp, so the numbering starts over without a suffix.
  EXPECT_EQ(stamps.next(second + 61), "20261221-000101");
  EXPECT_EQ(stamps.next(second + 61), "20261221-000101 (2)");
}

TEST(DocumentNames, ThePlaceholdersAreFilledAndOnlyTheReportIsMadeSafe) {
  const NameValues values{"20261221-101500", "/home/ana/Documentos"};
  struct Case {
    const char* pattern;
    const char* report;
    const char* name;
  };
  // The extension goes first, then each remaining dot, slash or space becomes an underscore:
  // ../../etc/x gives six, then etc_x. Slashes of the pattern itself stay.
  for (const Case& c :
       {Case{"{documents}/Folioprn/{report}-{stamp}", "LIST.TXT",
             "/home/ana/Documentos/Folioprn/LIST-20261221-101500"},
        Case{"/srv/informes/{report}", "fact.02.txt", "/srv/informes/fact_02"},
        Case{"/srv/{stamp}/{report}", "../../etc/x.txt", "/srv/20261221-101500/______etc_x"},
        Case{"{documents}/{report}", "a b.txt", "/home/ana/Documentos/a_b"}})
    EXPECT_EQ(documentNameFor(c.pattern, c.report, values), c.name) << c.pattern;
  EXPECT_TRUE(namesDocumentsFolder("{documents}/Folioprn/{report}"));
  EXPECT_FALSE(namesDocumentsFolder("/srv/informes/{report}"));
}

}  // namespace
}  // namespace folio::spool
