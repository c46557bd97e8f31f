// The BIFF2 back-end: its records byte for byte, what the format cannot hold, and xlrd reading
// every sheet back with each row's text at its row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backends/file_backend_job.h"
#include "platform/codepage.h"

namespace folio::testing {
namespace {

// Runs print jobs through the SPREADSHEETPRINT engine and checks the .xls file it leaves at two
// levels. The SheetFile tests drive an engine with run, then have labelsOf walk the raw bytes
// record by record, or compare bytes directly, so a wrong length or row number is seen where it
// stands. The SpreadsheetPeer tests hand finished files to xlrd, Gnumeric and LibreOffice Calc and
// compare what those read with a model built from the same report. In both, a file is read only
// after endJob, and pages are counted in blocks of kPageRows sheet rows.
constexpr int kPageRows = 60;
// Also where the model in expectedCells cuts its rows and where the too-many-rows test expects the
// engine to give up.
constexpr int kSheetRows = 16384;  // what a sheet of this format holds
// The start record, then the code page (1252), the font (Courier New, 12 points) and the cell
// format.
constexpr std::size_t kStartRecord = 8 + 6 + 20 + 8;
constexpr std::size_t kEndRecord = 4;

// The records between the start and the end record, each as (row, column, text).
struct Label {
  // Both numbers count from zero as the file stores them, while the column given to PrintData
  // counts from one.
  int row;
  int column;
  std::string text;
  bool operator==(const Label&) const = default;
};
// Lets a failed comparison of label lists print readable rows instead of raw object bytes.
std::ostream& operator<<(std::ostream& out, const Label& l) {
  return out << "(" << l.row << "," << l.column << ",\"" << l.text << "\")";
}

// Reads a little-endian 16-bit number. The casts matter where char is signed: 0xE4 would otherwise
// turn negative and its sign bits would swamp the high byte. With them, E4 04 gives 0xE4 + 4 x 256
// = 1252.
int u16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Checks the fixed start and end records, then steps through the labels between them by each
// record's own length. The labels come back in file order, empty ones included, so callers can
// also count the filler rows.
std::vector<Label> labelsOf(const std::string& bytes) {
  std::vector<Label> labels;
  // The explicit length is needed because the bytes hold zeros, at which a plain literal would
  // end. The literal is split before "Courier New" because its C would otherwise be read as one
  // more hex digit of \x0B.
  EXPECT_EQ(bytes.substr(0, kStartRecord), std::string("\x09\x00\x04\x00\x02\x00\x10\x00"
                                                       "\x42\x00\x02\x00\xE4\x04"
                                                       "\x31\x00\x10\x00\xF0\x00\x00\x00\x0B"
                                                       "Courier New"
                                                       "\x43\x00\x04\x00\x00\x00\x40\x00",
                                                       kStartRecord));
  EXPECT_EQ(bytes.substr(bytes.size() - kEndRecord), std::string("\x0A\x00\x00\x00", 4));
  std::size_t at = kStartRecord;
  while (at + kEndRecord < bytes.size()) {
    EXPECT_EQ(u16(bytes, at), 0x0004) << "at byte " << at;
    const int length = u16(bytes, at + 2);
    // The text length is a single byte, which is why a cell holds at most 255 bytes and longer
    // rows go on in the next column.
    const auto n = static_cast<unsigned char>(bytes[at + 11]);
    // The record length counts what follows its four-byte header: row (2), column (2), attributes
    // (3), the text's length byte (1) and the text. An empty label thus has length 8 and takes 12
    // bytes.
    EXPECT_EQ(length, 8 + n) << "at byte " << at;
    EXPECT_EQ(bytes.substr(at + 8, 3), std::string(3, '\0'));
    labels.push_back({u16(bytes, at + 4), u16(bytes, at + 6), bytes.substr(at + 12, n)});
    at += 4 + static_cast<std::size_t>(length);
  }
  // The walk must land exactly on the end record. A length that is off would overshoot it or leave
  // bytes over.
  EXPECT_EQ(at + kEndRecord, bytes.size());
  return labels;
}

class SheetFile : public ::testing::Test {
 protected:
  // Runs a whole job and returns the engine after endJob without checking for failure, so a test
  // that expects the job to fail can ask outputFailed itself.
  std::unique_ptr<engine::TPRINTBASE> run(const std::function<void(engine::TPRINTBASE&)>& fill) {
    auto engine = beginJob("SPREADSHEETPRINT", dir.file("doc").string());
    fill(*engine);
    endJob(*engine);
    return engine;
  }
  // The labels that carry text.
  std::vector<Label> filled(const std::function<void(engine::TPRINTBASE&)>& fill) {
    // Every sheet row has a label even when nothing was printed on it. Dropping the empty ones
    // lets a case list only the rows it filled.
    auto engine = run(fill);
    EXPECT_FALSE(engine->outputFailed());
    std::vector<Label> labels;
    for (auto& label : labelsOf(readFile(dir.file("doc.xls")))) {
      if (!label.text.empty()) labels.push_back(std::move(label));
    }
    return labels;
  }

  TempDir dir;
  RecordingUi ui;
};

TEST_F(SheetFile, OnePageJobIsTheGoldenFile) {
  run([](auto& e) { e.PrintData(1, 0, "ABC"); });
  EXPECT_EQ(readFile(dir.file("doc.xls")),
            readFile(FOLIOPRN_SOURCE_DIR "/tests/engine/backends/golden/abc.xls"));
}

TEST_F(SheetFile, EveryPageTakesSixtyRows) {
  run([](auto& e) {
    e.PrintData(1, 0, "one");
    e.EndPage();
    e.BeginPage();
    e.PrintData(1, 0, "two");
  });
  const auto labels = labelsOf(readFile(dir.file("doc.xls")));
  // Two printed pages give three blocks of 60 because the last page end opens one more, blank
  // page. It is an assertion because the loop below indexes all 180 labels.
  ASSERT_EQ(labels.size(), 3u * kPageRows);
  for (int i = 0; i < 3 * kPageRows; ++i) EXPECT_EQ(labels[i].row, i);
  // Page two starts at sheet row 60, so its engine row 1 is row 61. The index equals the row
  // because each row has one label here.
  EXPECT_EQ(labels[61].text, "two");
}

struct PlacingCase {
  std::string name;
  std::function<void(engine::TPRINTBASE&)> fill;
  std::vector<Label> labels;
};
void PrintTo(const PlacingCase& c, std::ostream* out) { *out << c.name; }

// Joins the job helpers of SheetFile to gtest's parameters, so each case runs in a fresh
// directory.
class SheetPlacing : public SheetFile, public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(SheetPlacing, PutsTheTextsWhereExpected) {
  EXPECT_EQ(filled(GetParam().fill), GetParam().labels);
}

// Expected labels are compared in full and in file order, so a stray text fails a case too. In
// ColumnBeyondTheLineJoinsItsEnd the column 1000 is not honoured: the text follows 300 blanks,
// which split into 255 in the first cell and 45 in the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetPlacing,
    ::testing::Values(PlacingCase{"ColumnCountsFromOne",
                                  [](auto& e) {
                                    // Column 5 leaves four blanks before the text. Columns 1 and 0
                                    // both start at the line's first byte.
                                    e.PrintData(0, 5, "five");
                                    e.PrintData(1, 1, "one");
                                    e.PrintData(2, 0, "zero");
                                  },
                                  {{0, 0, "    five"}, {1, 0, "one"}, {2, 0, "zero"}}},
                      PlacingCase{"LaterTextsOverwriteWithTheirTwoBlanks",
                                  [](auto& e) {
                                    e.PrintData(0, 1, "12345");
                                    e.PrintData(0, 4, "ab");
                                    e.PrintData(1, 1, "abcdefgh");
                                    // X replaces c and its two blanks replace d and e, so f, g and
                                    // h survive: "abX  fgh". In row 0 the blanks after "ab" fall
                                    // at the line's end and are trimmed.
                                    e.PrintData(1, 3, "X");
                                  },
                                  {{0, 0, "123ab"}, {1, 0, "abX  fgh"}}},
                      PlacingCase{"ValuesNotTheirPaddedText",
                                  [](auto& e) {
                                    e.PrintData(0, 1, "r", std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, "R", 10);
                                    e.PrintData(1, 1, 12.5);
                                    e.PrintData(2, 1, true);
                                    // An empty value leaves its row without text, so no label is
                                    // expected for row 3.
                                    e.PrintData(3, 1, engine::Value());
                                  },
                                  {{0, 0, "r"}, {1, 0, "12.5"}, {2, 0, "T"}}},
                      PlacingCase{
                          "ColumnBeyondTheLineJoinsItsEnd",
                          [](auto& e) { e.PrintData(0, 1000, "far"); },
                          {{0, 0, std::string(255, ' ')}, {0, 1, std::string(45, ' ') + "far"}}},
                      PlacingCase{"LongRowGoesOnInTheNextCells",
                                  [](auto& e) {
                                    // 600 bytes split as 255, 255 and 90. The second cell holds
                                    // the last 45 a's and the first 210 b's.
                                    e.PrintData(0, 0,
                                                std::string(300, 'a') + std::string(300, 'b'));
                                  },
                                  {{0, 0, std::string(255, 'a')},
                                   {0, 1, std::string(45, 'a') + std::string(210, 'b')},
                                   {0, 2, std::string(90, 'b')}}},
                      PlacingCase{"LongPageGrowsAndTheNextFollowsIt",
                                  [](auto& e) {
                                    e.PrintData(1, 0, "row 1");
                                    // Row 75 stretches the page to 76 rows, 0 to 75, so the next
                                    // page starts at row 76 and its row 1 is row 77.
                                    e.PrintData(75, 0, "row 75");
                                    e.EndPage();
                                    e.BeginPage();
                                    e.PrintData(1, 0, "next page");
                                  },
                                  {{1, 0, "row 1"}, {75, 0, "row 75"}, {77, 0, "next page"}}}),
    [](const auto& row) { return row.param.name; });

TEST_F(SheetFile, RowOf250BytesHasALengthOf258) {
  // 250 + 8 = 258 is 0x0102, stored as 02 01. A length that spills into its high byte shows
  // whether both bytes are written, which short texts cannot show.
  run([](auto& e) { e.PrintData(1, 0, std::string(250, 'x')); });
  const std::string bytes = readFile(dir.file("doc.xls"));
  const std::size_t second = kStartRecord + 12;  // after row 0's empty label
  EXPECT_EQ(bytes.substr(second, 12),
            std::string("\x04\x00\x02\x01\x01\x00\x00\x00\x00\x00\x00\xFA", 12));
}

TEST_F(SheetFile, MoreRowsThanTheFormatNumbersAreReportedNotWrapped) {
  auto engine = run([](auto& e) {
    // 10000 pages of 60 rows need 600000 rows, far past the limit. The job must fail with one
    // message naming the limit and leave no file behind.
    for (int page = 0; page < 10000; ++page) {
      if (page > 0) {
        e.EndPage();
        e.BeginPage();
      }
      e.PrintData(1, 0, "page " + std::to_string(page + 1));
    }
  });
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find("16384"), std::string::npos) << ui.boxes[0].text;
  EXPECT_FALSE(std::filesystem::exists(dir.file("doc.xls")));
}

// ---- xlrd's reading.

// Row r of page p is sheet row 60 p + r, without its trailing blanks, continued cell by cell
// past 255 bytes; every row has at least its first cell.
std::map<std::pair<int, int>, std::string> expectedCells(const Report& report, double margin) {
  std::map<std::pair<int, int>, std::string> cells;
  // One page more than the report has, for the blank page that the last page end adds.
  const int rows = kPageRows * static_cast<int>(report.size() + 1);
  for (int row = 0; row < std::min(rows, kSheetRows); ++row) cells[{row, 0}] = "";
  for (std::size_t p = 0; p < report.size(); ++p) {
    for (std::size_t r = 0; r < report[p].size(); ++r) {
      // The margin is a column counted from one: 5 gives four blanks, while 0 and 1 give none. The
      // test avoids subtracting from zero, which would wrap the unsigned count.
      std::string text =
          std::string(margin > 1 ? static_cast<std::size_t>(margin) - 1 : 0, ' ') + report[p][r];
      // For a text of blanks only, find_last_not_of returns npos, and npos + 1 is 0, so the whole
      // text goes and the cell stays empty.
      text.erase(text.find_last_not_of(' ') + 1);
      // The first text of a page is printed on engine row 1, hence the + 1. The fixed 60 holds for
      // pages of up to 59 texts; a longer one would push the following pages down.
      const int row = kPageRows * static_cast<int>(p) + static_cast<int>(r) + 1;
      for (int column = 0; !text.empty(); ++column) {
        cells[{row, column}] = text.substr(0, 255);
        text.erase(0, 255);
      }
    }
  }
  return cells;
}

TEST(SpreadsheetPeer, XlrdReadsEveryRowAtItsRow) {
  RecordingUi ui;
  TempDir dir;
  auto reports = sharedReports();
  reports.push_back(
      {"long_rows", {{std::string(254, 'a') + "b", std::string(700, 'c') + "d"}}, {}});
  Report full;  // as many pages as a sheet holds; the blank page the last page end adds is cut
  // 16384 / 60 gives 273 pages, or 16380 rows. The added blank page would reach 16440, so only its
  // first four rows fit.
  for (int p = 0; p < kSheetRows / kPageRows; ++p)
    full.push_back({"page " + std::to_string(p + 1)});
  reports.push_back({"all_rows", full, {}});

  std::vector<std::string> paths;
  for (const auto& r : reports) {
    auto engine = printReport("SPREADSHEETPRINT", dir.file(r.name).string(), r.report, r.settings);
    EXPECT_FALSE(engine->outputFailed()) << r.name;
    paths.push_back(dir.file(r.name + ".xls").string());
  }
  const auto read = readWithPeer("xls", paths);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(reports[i].name);
    ASSERT_TRUE(read.contains(paths[i]));
    EXPECT_EQ(read.at(paths[i]).error, "");
    EXPECT_EQ(read.at(paths[i]).cells,
              expectedCells(reports[i].report, reports[i].settings.margin));
  }
  // Gnumeric finds the format every cell names and reads the same cells, without a complaint.
  // Its Windows-1252 decoder stops a text at the five bytes the code page leaves undefined,
  // which only the odd bytes hold.
  const auto second = readWithPeer("gnumeric", paths);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(reports[i].name);
    if (reports[i].name == "odd_bytes") continue;
    ASSERT_TRUE(second.contains(paths[i]));
    EXPECT_EQ(second.at(paths[i]).error, "");
    // Gnumeric's cells count from one, come as UTF-8 and leave out empty ones, so the model is
    // converted before comparing. The xlrd reading above is compared with the model as it is.
    CellMap shown;
    for (const auto& [at, text] : expectedCells(reports[i].report, reports[i].settings.margin))
      if (!text.empty()) shown[{at.first + 1, at.second + 1}] = platform::ansiToUtf8(text);
    EXPECT_EQ(second.at(paths[i]).cells, shown);
  }
}

// What a command prints on stdout.
std::string outputOf(const std::string& command) {
  // A command that cannot be started gives an empty string, and its exit status is dropped, so a
  // failure shows up as wrong output in the caller's comparison.
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The sheet names its code page, so readers take its accents for what they are unprompted:
// Windows-1252 for converted text, the DOS code page for /NOANSI's bytes.
TEST(SpreadsheetPeer, XlrdAndCalcReadAccentsWithoutBeingTold) {
  RecordingUi ui;
  TempDir dir;
  const auto sheet = [&](const std::string& name, std::optional<platform::OemCodePage> oem,
                         const std::string& text) {
    auto engine = beginJob("SPREADSHEETPRINT", dir.file(name).string());
    engine->oemText = oem;
    engine->PrintData(1, 0, text);
    endJob(*engine);
    return dir.file(name + ".xls").string();
  };
  // Both literals spell the same name in their own code page: é is E9 here and 82 in the DOS page,
  // ñ is F1 and A4. They are split before "ez" because the e would be read as a hex digit.
  const std::string ansi = sheet("ansi", std::nullopt,
                                 "Jos\xE9 Nu\xF1"
                                 "ez");
  const std::string dos = sheet("dos", platform::OemCodePage::Cp850,
                                "Jos\x82 Nu\xA4"
                                "ez");
  for (const auto& file : {ansi, dos})
    EXPECT_EQ(outputOf("/usr/bin/python3 -c 'import sys, xlrd; print(xlrd.open_workbook("
                       "sys.argv[1]).sheet_by_index(0).cell_value(1, 0))' '" +
                       file + "'"),
              "José Nuñez\n")
        << file;

  // A profile inside the temporary directory keeps the conversion apart from the user's own
  // LibreOffice settings and from a running instance.
  const std::string convert = "soffice -env:UserInstallation=file://" + dir.path().string() +
                              "/profile --headless --convert-to "
                              "'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" +
                              dir.path().string() + "' '" + ansi + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0) << "LibreOffice Calc (libreoffice-calc-nogui)";
  // The leading line break is the empty sheet row 0; the text was printed on engine row 1.
  EXPECT_EQ(readFile(dir.file("ansi.csv")), "\nJosé Nuñez\n");
}

// The cells name a font, so Calc sets the lines in Courier New at the report's size, where its
// columns line up, and not in its own proportional default.
TEST(SpreadsheetPeer, CalcSetsTheCellsInCourierNewAtTheReportsSize) {
  RecordingUi ui;
  TempDir dir;
  printReport("SPREADSHEETPRINT", dir.file("sized").string(), {{"| a | b |"}}, {.fontSize = 10});
  // The flat format keeps the whole document in one XML file, so the style can be found by plain
  // text search.
  const std::string convert = "soffice -env:UserInstallation=file://" + dir.path().string() +
                              "/profile --headless --convert-to fods --outdir '" +
                              dir.path().string() + "' '" + dir.file("sized.xls").string() +
                              "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0) << "LibreOffice Calc (libreoffice-calc-nogui)";
  const std::string flat = readFile(dir.file("sized.fods"));
  const auto style = flat.find("<style:style style:name=\"ce1\"");
  ASSERT_NE(style, std::string::npos) << "the cells have no style of their own";
  // Cuts out this one style up to its closing tag, so a font named by some other style cannot
  // satisfy the checks.
  const std::string cells = flat.substr(style, flat.find("</style:style>", style) - style);
  EXPECT_NE(cells.find("style:font-name=\"Courier New\""), std::string::npos) << cells;
  EXPECT_NE(cells.find("fo:font-size=\"10pt\""), std::string::npos) << cells;
}

}  // namespace
}  // namespace folio::testing
