// The CSV back-end: its line rules byte for byte, and Python's csv module reading every file
// back into the fields the report meant.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backends/file_backend_job.h"

namespace folio::testing {
namespace {

// Prints small jobs through the CSVPRINT engine and compares the bytes of the file, then prints
// whole reports and compares what a CSV reader makes of them. In the first part a fill function
// places texts by row and column, and the fixture runs it between beginJob and endJob before
// reading the file. In the second, expectedRecords works out the records from the same report that
// was printed, without looking at the file.
void text(engine::TPRINTBASE& e, double row, double col, std::string t) {
  e.PrintData(row, col, std::move(t));
}
// The cases send their first text without opening a page, so one is already open when fill runs;
// this belongs between pages only.
void newPage(engine::TPRINTBASE& e) {
  e.EndPage();
  e.BeginPage();
}

class CsvFile : public ::testing::Test {
 protected:
  // The file is read only after endJob, when the job is complete. The document is named without a
  // suffix and read back with .csv. A failed output is reported, yet the bytes are still returned
  // for comparison.
  std::string file(const std::function<void(engine::TPRINTBASE&)>& fill) {
    auto engine = beginJob("CSVPRINT", dir.file("doc").string());
    fill(*engine);
    endJob(*engine);
    EXPECT_FALSE(engine->outputFailed());
    return readFile(dir.file("doc.csv"));
  }

  TempDir dir;
  RecordingUi ui;
};

// Both texts share row 1, so the one at column 20 is the later field. A semicolon in the first
// text of a line is kept, as "x;y" shows in the cases below.
TEST_F(CsvFile, LaterFieldsTurnTheirSemicolonsIntoCommas) {
  EXPECT_EQ(file([](auto& e) {
              text(e, 1, 1, "a;b");
              text(e, 1, 20, "c;d");
            }),
            readFile(FOLIOPRN_SOURCE_DIR "/tests/engine/backends/golden/a_b_c_d.csv"));
}

// The name also becomes the last part of the test's name, so it must be unique and hold only
// letters and digits.
struct LineCase {
  std::string name;
  std::function<void(engine::TPRINTBASE&)> fill;
  std::string bytes;
};
// GoogleTest finds this by argument lookup and prints the name instead of a dump of the object's
// bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class CsvLines : public CsvFile, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CsvLines, AreWrittenAsExpected) { EXPECT_EQ(file(GetParam().fill), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvLines,
    ::testing::Values(LineCase{"RowOneIsTheSecondLine", [](auto& e) { text(e, 1, 0, "ABC"); },
                               "\r\nABC\r\n"},
                      LineCase{"PagesFollowWithoutSeparator",
                               [](auto& e) {
                                 text(e, 1, 0, "ABC");
                                 // The empty line in the middle of the result is row 0 of the
                                 // second page, not a mark between pages.
                                 newPage(e);
                                 text(e, 1, 0, "ABC");
                               },
                               "\r\nABC\r\n\r\nABC\r\n"},
                      LineCase{"PageWithoutTextsAddsNoLine",
                               [](auto& e) {
                                 text(e, 0, 0, "one");
                                 newPage(e);
                                 newPage(e);
                                 text(e, 0, 0, "two");
                               },
                               "one\r\ntwo\r\n"},
                      LineCase{"JobWithoutTextsIsAnEmptyFile", [](auto&) {}, ""},
                      LineCase{"FieldsGoInColumnOrder",
                               [](auto& e) {
                                 // Sent from right to left, written by column: 10, 20, 30.
                                 text(e, 0, 30, "c");
                                 text(e, 0, 20, "b");
                                 text(e, 0, 10, "a");
                               },
                               "a;b;c\r\n"},
                      LineCase{"SamePlaceKeepsTheOrderSent",
                               [](auto& e) {
                                 // Equal columns must not be swapped, so ordering by column has to
                                 // be stable.
                                 text(e, 0, 1, "first");
                                 text(e, 0, 1, "second");
                               },
                               "first;second\r\n"},
                      LineCase{"EmptyFirstTextLeavesTheLineToTheNext",
                               [](auto& e) {
                                 // An empty text at the start adds no field and no semicolon, so
                                 // "x;y" counts as the first and keeps its own. After "a" an empty
                                 // text does count, and leaves "a;".
                                 text(e, 0, 1, "");
                                 text(e, 0, 5, "x;y");
                                 text(e, 1, 1, "a");
                                 text(e, 1, 5, "");
                               },
                               "x;y\r\na;\r\n"},
                      LineCase{"QuotesAndBlanksStayAsTheyAre",
                               [](auto& e) {
                                 text(e, 0, 1, " \"q\" ");
                                 text(e, 0, 2, "  x  ");
                               },
                               " \"q\" ;  x  \r\n"},
                      LineCase{"RowAboveTheFirstGetsALineOfItsOwn",
                               [](auto& e) {
                                 e.SetUnits("ROWCOL", 2);
                                 text(e, -1, 0, "zero");  // 0 / 2 is row 0
                                 text(e, 1, 0, "one");    // 2 / 2 is row 1
                               },
                               "zero\r\none\r\n"},
                      LineCase{"MillimetreTextsLoseTheirOuterBlanks",
                               [](auto& e) {
                                 // The same blanks survive in the case above that sets no units;
                                 // here both ends are trimmed.
                                 e.SetUnits("MM");
                                 text(e, 0, 10, "  x  ");
                               },
                               "x\r\n"},
                      LineCase{"LeftMarginAndAlignmentComeAsBlanks",
                               [](auto& e) {
                                 // Two blanks of margin and three that push "abc" to the right of
                                 // a width of 6 make the five expected.
                                 e.SetLMargin(2);
                                 e.PrintData(0, 0, "abc", std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt, "R", 6);
                               },
                               "     abc\r\n"}),
    [](const auto& row) { return row.param.name; });

// ---- Python's reading.

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  if (line.empty()) return fields;  // a blank line holds no field at all
  std::size_t start = 0;
  for (std::size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1) {
    fields.push_back(line.substr(start, end - start));
  }
  // What follows the last semicolon is a field even when empty: "a;" gives "a" and "".
  fields.push_back(line.substr(start));
  return fields;
}

// Every page with rows is an empty line and then its rows; each row is sent whole, so its
// own semicolons separate its fields. The column only orders the texts of a row.
std::vector<std::vector<std::string>> expectedRecords(const Report& report) {
  std::vector<std::vector<std::string>> records;
  for (const auto& page : report) {
    // A page without rows adds no line to the file, so it must add no record here.
    if (page.empty()) continue;
    // Stands for the blank line of row 0 above the page's rows. A page of "page;1", "" and "a;b;c"
    // gives four records: none, two, none and three fields.
    records.emplace_back();
    for (const auto& row : page) records.push_back(fieldsOf(row));
  }
  return records;
}

TEST(CsvPeer, PythonReadsEveryFileIntoTheFieldsMeant) {
  RecordingUi ui;
  TempDir dir;
  auto reports = sharedReports();
  Report big;
  // The empty row in each page checks that a blank line inside a page is kept apart from the one
  // that opens it.
  for (int p = 0; p < 10000; ++p) big.push_back({"page;" + std::to_string(p + 1), "", "a;b;c"});
  reports.push_back({"ten_thousand_pages", big, {}});

  std::vector<std::string> paths;
  for (const auto& r : reports) {
    auto engine = printReport("CSVPRINT", dir.file(r.name).string(), r.report, r.settings);
    EXPECT_FALSE(engine->outputFailed()) << r.name;
    paths.push_back(dir.file(r.name + ".csv").string());
  }
  const auto read = readWithPeer("csv", paths);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(reports[i].name);
    // Stops before at(), which would throw for a path the reader gave no answer for.
    ASSERT_TRUE(read.contains(paths[i]));
    EXPECT_EQ(read.at(paths[i]).records, expectedRecords(reports[i].report));
  }
}

}  // namespace
}  // namespace folio::testing
