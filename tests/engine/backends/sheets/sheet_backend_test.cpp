// The workbook and the HTML page are one sheet written two ways: every test here runs against
// both, and reads the file with a peer (openpyxl, Python's html.parser).
#include "engine/backends/sheets/sheet_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/file_backend_job.h"
#include "platform/codepage.h"

namespace folio::testing {
namespace {

struct SheetCase {
  std::string library;
  std::string extension;  // also the peer that reads it
  std::string second;     // the second reader
};
void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.library; }

using Fill = std::function<void(engine::TPRINTBASE&)>;

void newPage(engine::TPRINTBASE& e) {
  e.EndPage();
  e.BeginPage();
}

class Sheet : public ::testing::TestWithParam<SheetCase> {
 protected:
  std::string path(const std::string& name) const {
    return dir.file(name + "." + GetParam().extension).string();
  }
  // A job of the application's calling order whose pages `fill` prints; its file's path.
  std::string print(const Fill& fill, const std::string& name) {
    auto engine = beginJob(GetParam().library, dir.file(name).string());
    fill(*engine);
    endJob(*engine);
    EXPECT_FALSE(engine->outputFailed()) << name;
    return path(name);
  }
  PeerDocument job(const Fill& fill, const std::string& name = "doc") {
    const std::string file = print(fill, name);
    auto documents = readWithPeer(GetParam().extension, {file});
    EXPECT_EQ(documents[file].error, "");
    return documents[file];
  }

  TempDir dir;
  RecordingUi ui;
};

INSTANTIATE_TEST_SUITE_P(Both, Sheet,
                         ::testing::Values(SheetCase{"EXCELPRINT", "xlsx", "gnumeric"},
                                           SheetCase{"HTMLPRINT", "html", "html5lib"}),
                         [](const auto& row) { return row.param.extension; });

// A sheet holds no control character but the tab: the C0 controls, DEL and the five bytes
// Windows-1252 leaves undefined (the C1 controls) are left out.
std::string withoutControls(std::string_view cp1252) {
  std::string kept;
  for (char c : cp1252) {
    const auto byte = static_cast<unsigned char>(c);
    const bool undefined =
        byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    if ((byte >= 0x20 || byte == '\t') && byte != 0x7F && !undefined) kept += c;
  }
  return platform::ansiToUtf8(kept);
}

// Engine row r of a page is sheet row r + 1 below the page offset; a page ends one row below
// its last row, so the next page's row 1 comes three rows further down. Empty texts take their
// row but show no cell.
CellMap expectedSheet(const Report& report, double margin) {
  CellMap cells;
  int offset = 0;
  for (const auto& page : report) {
    int last = 0;
    for (std::size_t r = 0; r < page.size(); ++r) {
      last = static_cast<int>(r) + 2 + offset;
      const std::string text =
          std::string(static_cast<std::size_t>(margin), ' ') + withoutControls(page[r]);
      if (!text.empty()) cells[{last, 1}] = text;
    }
    if (last > 0) offset = last + 1;
  }
  return cells;
}

TEST_P(Sheet, EveryReportRowIsASheetRowAndPagesFollowOneAnother) {
  auto reports = sharedReports();
  reports.push_back(
      {"markup", {{"<b>bold?</b> &amp; \"q\" 'a'", "_x0041_ stays as written", "</td></tr>"}}, {}});
  std::vector<std::string> paths;
  for (const auto& r : reports) {
    auto engine = printReport(GetParam().library, dir.file(r.name).string(), r.report, r.settings);
    EXPECT_FALSE(engine->outputFailed()) << r.name;
    paths.push_back(path(r.name));
  }
  const auto read = readWithPeer(GetParam().extension, paths);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(reports[i].name);
    const PeerDocument& document = read.at(paths[i]);
    EXPECT_EQ(document.error, "");
    EXPECT_EQ(document.sheet, reports[i].name);
    EXPECT_EQ(document.font, "Courier New");
    EXPECT_EQ(document.fontSize, "12");
    EXPECT_EQ(document.cells, expectedSheet(reports[i].report, reports[i].settings.margin));
  }
  // Gnumeric for the workbook, html5lib and tidy for the page: the same sheet, without a word.
  // Gnumeric leaves the workbook's _xHHHH_ escapes as they stand, so the escape that keeps a
  // text's literal one for Excel and LibreOffice shows there: the markup is left to the others.
  const auto second = readWithPeer(GetParam().second, paths);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(reports[i].name);
    if (GetParam().second == "gnumeric" && reports[i].name == "markup") continue;
    const PeerDocument& document = second.at(paths[i]);
    EXPECT_EQ(document.error, "");
    EXPECT_EQ(document.sheet, reports[i].name);
    EXPECT_EQ(document.cells, expectedSheet(reports[i].report, reports[i].settings.margin));
  }
}

struct PlacingCase {
  std::string name;
  Fill fill;
  CellMap cells;
};

const std::vector<PlacingCase> kPlacing = {
    {"ColumnIsTheOrderOfTheCallsWithTheColumnAsBlanks",
     [](auto& e) {
       e.PrintData(1, 0, "X");
       e.PrintData(1, 40, "Y");
     },
     {{{2, 1}, "X"}, {{2, 2}, std::string(40, ' ') + "Y"}}},
    {"NextPageBeginsThreeRowsBelowTheLastRowUsed",
     [](auto& e) {
       e.PrintData(49, 0, "last of page one");
       newPage(e);
       e.PrintData(1, 0, "first of page two");
     },
     {{{50, 1}, "last of page one"}, {{53, 1}, "first of page two"}}},
    {"RowsOutOfOrderAreSortedAndKeepTheirCallOrderInARow",
     [](auto& e) {
       e.PrintData(5, 0, "five a");
       e.PrintData(2, 0, "two");
       e.PrintData(5, 0, "five b");
       e.PrintData(0, 0, "zero");
     },
     {{{6, 1}, "five a"}, {{6, 2}, "five b"}, {{3, 1}, "two"}, {{1, 1}, "zero"}}},
    {"RowsInStepsOfTheUnitsDivisorRoundHalfAwayFromZero",
     [](auto& e) {
       e.SetUnits("ROWCOL", 2);
       e.PrintData(3, 0, "four halves");
       e.PrintData(4, 0, "five halves");
     },
     {{{2, 1}, "four halves"}, {{3, 1}, "five halves"}}},
    {"EmptyPageLeavesTheOffsetWhereItWas",
     [](auto& e) {
       e.PrintData(4, 0, "page one");
       newPage(e);
       newPage(e);
       e.PrintData(1, 0, "page three");
     },
     {{{5, 1}, "page one"}, {{8, 1}, "page three"}}},
    {"RowAboveThePageGoesToItsTopNotIntoTheRowsWritten",
     [](auto& e) {
       e.PrintData(-3, 0, "above the sheet");
       e.PrintData(2, 0, "row two");
       newPage(e);
       e.PrintData(-20, 0, "above page two");
     },
     {{{1, 1}, "above the sheet"}, {{3, 1}, "row two"}, {{4, 1}, "above page two"}}},
};

TEST_P(Sheet, PlacesEveryTextInItsRowAndColumn) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < kPlacing.size(); ++i)
    paths.push_back(print(kPlacing[i].fill, "case" + std::to_string(i)));
  const auto read = readWithPeer(GetParam().extension, paths);
  for (std::size_t i = 0; i < kPlacing.size(); ++i) {
    SCOPED_TRACE(kPlacing[i].name);
    EXPECT_EQ(read.at(paths[i]).cells, kPlacing[i].cells);
  }
}

// /NOANSI hands the report's own bytes on: they are read in the DOS code page they are in,
// accents and boxes alike, in Courier New where the job names the printers' line-drawing face;
// the barcode fonts' glyph strings are no report text.
TEST_P(Sheet, NoAnsiBytesAreReadInTheirDosCodePage) {
  const std::vector<std::pair<platform::OemCodePage, std::string>> pages = {
      {platform::OemCodePage::Cp850, "cp850"}, {platform::OemCodePage::Cp437, "cp437"}};
  for (const auto& [page, name] : pages) {
    SCOPED_TRACE(name);
    const auto document = job(
        [page = page](auto& e) {
          e.oemText = page;
          e.PrintData(1, 0, "A\xA4o caf\x82 \xC9\xCD\xBB", std::string("ms linedraw"));
          e.PrintData(2, 0, "\xB3 \x9C \xB3", std::string("ms linedraw"), std::nullopt, true);
          // A barcode font's glyphs are numbered as Windows-1252 whatever the report's page.
          e.PrintData(3, 0,
                      "\xE8"
                      "A\xC0",
                      std::string("PF BARCODE 128"));
        },
        name);
    EXPECT_EQ(document.cells,
              (CellMap{{{2, 1}, "Año café ╔═╗"}, {{3, 1}, "│ £ │"}, {{4, 1}, "èAÀ"}}));
    EXPECT_EQ(document.styles.at({2, 1}), PeerStyle{});
    EXPECT_EQ(document.styles.at({3, 1}), PeerStyle{.bold = true});
  }
}

TEST_P(Sheet, CellsCarryTheirOwnFontSizeWeightSlantAndAlignmentOnly) {
  const auto document = job([](auto& e) {
    e.PrintData(1, 0, "default");
    e.PrintData(2, 0, "condensed", std::nullopt, 7.0);
    e.PrintData(3, 0, "bold", std::nullopt, std::nullopt, true);
    e.PrintData(4, 0, "italic", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, true);
    e.PrintData(5, 0, "right", std::string("Arial"), 10.0, true, std::nullopt, "R", 5.0);
    e.PrintData(6, 0, "centre", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "C", 6.0);
    e.PrintData(7, 0, "lower r", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "r");
    e.PrintData(8, 0, "odd face", std::string("O'Brien \"Sans\""));
    e.PrintData(9, 0, "tiny", std::string("A1"), 2.0);
    e.PrintData(10, 0, "plain", std::string("A"), 12.0);  // not the same format as A1 at 2
  });
  const std::map<std::pair<int, int>, PeerStyle> expected = {
      {{2, 1}, {}},
      {{3, 1}, {"", "7", false, false, ""}},
      {{4, 1}, {"", "", true, false, ""}},
      {{5, 1}, {"", "", false, true, ""}},
      {{6, 1}, {"Arial", "10", true, false, "right"}},
      {{7, 1}, {"", "", false, false, "center"}},
      {{8, 1}, {}},
      {{9, 1}, {"O'Brien \"Sans\"", "", false, false, ""}},
      {{10, 1}, {"A1", "2", false, false, ""}},
      {{11, 1}, {"A", "", false, false, ""}},
  };
  EXPECT_EQ(document.styles, expected);
  // In row/column units the engine pads an aligned text to its width.
  EXPECT_EQ(document.cells.at({6, 1}), "right");
  EXPECT_EQ(document.cells.at({7, 1}), "centre");
}

TEST_P(Sheet, ThreeHundredTextsOnOneRowFillThreeHundredCells) {
  const auto document = job([](auto& e) {
    for (int i = 1; i <= 300; ++i) e.PrintData(1, 0, "t" + std::to_string(i));
  });
  ASSERT_EQ(document.cells.size(), 300u);
  EXPECT_EQ(document.cells.at({2, 300}), "t300");
}

TEST_P(Sheet, TextsBeyondTheLastColumnAreLeftOutAndSaidSo) {
  ::testing::internal::CaptureStderr();
  const auto document = job([](auto& e) {
    for (std::size_t i = 1; i <= engine::kSheetColumns + 2; ++i) e.PrintData(1, 0, "c");
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(document.cells.size(), engine::kSheetColumns);
  EXPECT_NE(err.find("2 textos omitidos"), std::string::npos) << err;
}

// A workbook holds 1048576 rows, a page twice as many.
TEST_P(Sheet, RowsBeyondTheSheetAreReportedAndNoFileIsLeft) {
  const bool page = GetParam().extension == "html";
  auto engine = beginJob(GetParam().library, dir.file("doc").string());
  engine->PrintData(1, 1e12, "fits, with its blanks cut to a cell");
  if (!page) engine->PrintData(2000000, 0, "beyond a million rows");
  engine->PrintData(1e300, 0, "far beyond");
  endJob(*engine);
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find(page ? "2097152" : "1048576"), std::string::npos)
      << ui.boxes[0].text;
  EXPECT_FALSE(std::filesystem::exists(path("doc")));
}

// A page takes what a workbook cannot: over a million rows, as a 100 MB report has.
TEST(HtmlPage, HoldsMoreRowsThanAWorkbook) {
  testing::TempDir dir;
  testing::RecordingUi ui;
  auto engine = beginJob("HTMLPRINT", dir.file("doc").string());
  engine->PrintData(1, 0, "first");
  engine->PrintData(1100000, 0, "beyond a workbook");
  endJob(*engine);
  EXPECT_FALSE(engine->outputFailed());
  const std::string html = testing::readFile(dir.file("doc.html"));
  EXPECT_NE(html.find("<td>beyond a workbook</td>"), std::string::npos);
}

TEST_P(Sheet, TenThousandPagesFollowOneAnother) {
  const auto document = job([](auto& e) {
    for (int page = 0; page < 10000; ++page) {
      if (page > 0) newPage(e);
      e.PrintData(1, 0, "page " + std::to_string(page + 1));
    }
  });
  ASSERT_EQ(document.cells.size(), 10000u);
  EXPECT_EQ(document.cells.at({2, 1}), "page 1");
  EXPECT_EQ(document.cells.at({2 + 3 * 9999, 1}), "page 10000");
}

// A page far down the sheet costs its own rows only: its row index never reaches back to the
// sheet's first row.
TEST_P(Sheet, APagesRowIndexHoldsOnlyThatPagesRows) {
  auto engine = beginJob(GetParam().library, dir.file("doc").string());
  for (int page = 0; page < 2000; ++page) {
    if (page > 0) newPage(*engine);
    engine->PrintData(1, 0, "");
    engine->PrintData(3, 0, "x");
    // Engine row 3 is the page's sheet row 4 below the offset, which is one below the row
    // last written: five rows from the last one written.
    ASSERT_LE(engine->aLinCelda.size(), 5u) << "page " << page + 1;
  }
  endJob(*engine);
  EXPECT_FALSE(engine->outputFailed());
  const auto documents = readWithPeer(GetParam().extension, {path("doc")});
  EXPECT_EQ(documents.at(path("doc")).cells.at({4 + 5 * 1999, 1}), "x");
}

// A picture takes the rectangle the PDF gives it: anchored in column A of the sheet row at the
// height of its top (engine row r of a page is sheet row r + 1 below the page offset), the rest
// of the way down and across in points, and its rectangle's size. PrintImage(1, 10, 4, 30) at 12
// points: top 1 x 4.2553 x 0.98 + 7.2727 mm, in engine row 0, 4.170 mm (11.82 pt) into it; left
// 10 x 2.5263 + 1.3 x 3.2432 mm (83.56 pt); 20 columns and 3 rows: 155.18 x 56.08 pt.
TEST_P(Sheet, PicturesTakeTheirPaperRectangleFromTheRowAtItsTop) {
  const std::string fixtures = FOLIOPRN_SOURCE_DIR "/tests/engine/backends/fixtures/";
  const std::string jpeg = FOLIOPRN_SOURCE_DIR "/tests/pdf/fixtures/halves.jpg";
  const std::string tiff = FOLIOPRN_SOURCE_DIR "/tests/pdf/fixtures/lzw.tif";
  ::testing::internal::CaptureStderr();
  const auto document = job([&](auto& e) {
    e.PrintImage(1, 10, 4, 30, fixtures + "halves.png");
    e.PrintData(1, 0, "title");
    e.PrintImage(0, 0, 4, 30, jpeg);
    e.PrintData(3, 0, "body");
    newPage(e);  // its engine row 0 is sheet row 6
    e.PrintImage(1, 10, 4, 30, fixtures + "halves.bmp");
    e.PrintImage(2, 10, 4, 30, fixtures + "halves.gif");
    e.PrintImage(3, 10, 4, 30, tiff);
    e.PrintImage(4, 10, 4, 30, fixtures + "not_an_image.png");
    e.PrintImage(5, 10, 4, 30, fixtures + "missing.png");
    e.PrintImage(6, 10, 4, 30, fixtures);     // a folder
    e.PrintImage(6, 10, 4, 30, "/dev/zero");  // would never end
    e.PrintData(1, 0, "page two");
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The workbook names the cell its offset reaches, which depends on the columns' widths.
  std::vector<std::pair<int, std::string>> expected = {
      {1, "image/png"}, {1, "image/jpeg"}, {6, "image/bmp"}, {7, "image/gif"}, {8, "image/png"},
  };
  std::vector<std::pair<int, std::string>> pictures;
  for (const auto& [cell, type] : document.pictures) pictures.emplace_back(cell.first, type);
  std::ranges::sort(pictures);
  std::ranges::sort(expected);
  EXPECT_EQ(pictures, expected);
  const PicturePlace places[] = {
      {1, 11.82, 83.56, 155.18, 56.08}, {1, 0, 11.95, 226.79, 67.90},
      {6, 11.82, 83.56, 155.18, 56.08}, {7, 11.58, 83.56, 155.18, 44.26},
      {8, 11.34, 83.56, 155.18, 32.44},
  };
  ASSERT_EQ(document.places.size(), std::size(places));
  for (const PicturePlace& want : places) {
    // The workbook keeps whole pixels of 96 to the inch: within one, 0.75 points.
    auto near = [](double a, double b) { return std::abs(a - b) <= 0.76; };
    const bool found = std::ranges::any_of(document.places, [&](const PicturePlace& got) {
      return got.row == want.row && near(got.top, want.top) && near(got.left, want.left) &&
             near(got.width, want.width) && near(got.height, want.height);
    });
    EXPECT_TRUE(found) << "row " << want.row << ": " << want.top << " pt down, " << want.left
                       << " pt across, " << want.width << " x " << want.height << " pt";
  }
  EXPECT_EQ(document.cells.at({7, 1}), "page two");
  EXPECT_NE(err.find("imagen omitida, " + fixtures + "not_an_image.png: no es una imagen"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("missing.png: no se pudo abrir"), std::string::npos) << err;
  EXPECT_NE(err.find("/dev/zero: no es un archivo"), std::string::npos) << err;
  EXPECT_TRUE(ui.boxes.empty());
}

// A picture that states its resolution is as large as one that does not: its rectangle's size.
TEST_P(Sheet, APictureOfAnyResolutionTakesItsRectangle) {
  const std::string dense = dir.file("dense.png").string();
  ASSERT_EQ(std::system(("convert " FOLIOPRN_SOURCE_DIR
                         "/tests/engine/backends/fixtures/halves.png -units PixelsPerInch "
                         "-density 300 " +
                         dense)
                            .c_str()),
            0);
  const auto document = job([&](auto& e) { e.PrintImage(1, 10, 4, 30, dense); });
  ASSERT_EQ(document.places.size(), 1u);
  EXPECT_NEAR(document.places[0].width, 155.18, 0.76);
  EXPECT_NEAR(document.places[0].height, 56.08, 0.76);
}

TEST_P(Sheet, SheetNameASpreadsheetRefusesIsMendedAndSaidSo) {
  ::testing::internal::CaptureStderr();
  const auto document = job([](auto& e) { e.PrintData(1, 0, "x"); }, "[]:*?");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(document.sheet, "Hoja1");
  EXPECT_NE(err.find("la hoja se llama \"Hoja1\""), std::string::npos) << err;
}

TEST(SheetName, KeepsWhatASpreadsheetTakesAndMendsTheRest) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"list", "list"},
      {"ventas.txt", "ventas.txt"},
      {"C:\\INFORMES\\VENTAS", "VENTAS"},
      {"/home/ana/mayo", "mayo"},
      {"a[1]:b*c?d", "a1bcd"},
      {std::string(40, 'n'), std::string(31, 'n')},
      {"'quoted'", "quoted"},
      {"[]:*?", "Hoja1"},
      {"C:\\", "Hoja1"},
      {"", "Hoja1"},
      {"A\xF1o 2026", "A\xF1o 2026"},
  };
  for (const auto& [document, sheet] : cases)
    EXPECT_EQ(engine::sheetNameFor(document), sheet) << document;
}

}  // namespace
}  // namespace folio::testing
