// The RTF back-end: the document's bytes where they are fixed, and LibreOffice's reading of
// every document it writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/backends/file_backend_job.h"
#include "platform/codepage.h"

namespace folio::testing {
namespace {

// The header takes indexes 0 to 13, the last of them the font group the text starts in, so a body
// begins at index 14. A job without text has 15 lines: these and the closing one.
constexpr std::size_t kHeaderLines = 14;

// Each group closes the one before it and opens the next. \fs counts half points, so 8 points is
// \fs16; the group for 10 carries no \fs. All end in a number, which matters for the text that
// follows directly.
const std::string kGroup8 = R"(}{\b\f2\fs16\lang1034\langfe3082\cgrid0\langnp1034)";
const std::string kGroup10 = R"(}{\b\f2\lang1034\langfe3082\cgrid0\langnp1034)";
const std::string kGroup12 = R"(}{\b\f2\fs24\lang1034\langfe3082\cgrid\langnp1034)";
const std::string kGroup14 = R"(}{\b\f2\fs28\lang1034\langfe3082\cgrid\langnp1034)";

// The line ends are dropped. Bytes after the last CR LF are not returned but fail the test:
// "a\r\nb" gives {"a"} and start 3 against a size of 4. Empty input gives no lines and passes.
std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the file does not end with CR LF";
  return lines;
}

class RtfDocument : public ::testing::Test {
 protected:
  // Runs a job whose pages `body` fills between BeginPage and the last EndPage; returns the
  // document's lines.
  std::vector<std::string> document(const std::function<void(engine::TPRINTBASE&)>& body,
                                    const JobSettings& settings = {}) {
    // The name goes in without an extension and the back-end adds .rtf. The file is read after
    // endJob, when EndDoc and Release have run.
    auto engine = beginJob("RTFPRINT", dir.file("doc").string(), settings);
    body(*engine);
    endJob(*engine);
    EXPECT_FALSE(engine->outputFailed());
    return linesOf(readFile(dir.file("doc.rtf")));
  }
  // The lines between the header and the closing line.
  std::vector<std::string> body(const std::function<void(engine::TPRINTBASE&)>& fill,
                                const JobSettings& settings = {}) {
    auto lines = document(fill, settings);
    EXPECT_GT(lines.size(), kHeaderLines);
    // EXPECT_GT does not stop the test, and with 14 lines or fewer the range below would begin
    // past its end. With exactly 15 it is empty, which is what EmptyDocumentHasNoBody expects.
    if (lines.size() <= kHeaderLines) return {};
    EXPECT_EQ(lines.back(), R"(\par }})");
    return {lines.begin() + kHeaderLines, lines.end() - 1};
  }

  TempDir dir;
  RecordingUi ui;
};

// The whole file is compared here, header and closing line included, which body() strips for the
// other cases.
TEST_F(RtfDocument, OnePageJobIsTheGoldenFile) {
  auto engine = beginJob("RTFPRINT", dir.file("hello").string());
  engine->PrintData(1, 0, "Hello");
  engine->PrintData(3, 0, "World");
  endJob(*engine);
  EXPECT_EQ(readFile(dir.file("hello.rtf")),
            readFile(FOLIOPRN_SOURCE_DIR "/tests/engine/backends/golden/hello_world.rtf"));
}

TEST_F(RtfDocument, PageSetupFollowsTheOrientation) {
  // At 56.7 twips to the millimetre the side margins are 10 mm (567) and the upper and lower ones
  // 15 mm (850.5, rounded to 851). They stay put when landscape swaps 11907 and 16840, the A4
  // sides.
  const auto tail = R"(\margl567\margr567\margt851\margb851 \widowctrl\ftnbj)";
  EXPECT_TRUE(document([](auto&) {}, {.landscape = true})[8].starts_with(
      std::string(R"(\paperw16840\paperh11907)") + tail));
  EXPECT_TRUE(
      document([](auto&) {})[8].starts_with(std::string(R"(\paperw11907\paperh16840)") + tail));
}

TEST_F(RtfDocument, MillimetreJobsAreSetInTimesNewRoman) {
  // The job is built by hand because beginJob has already called BeginDoc when it returns, and
  // here the units must be set before it: the header's own font group, at index 13, has to be \f0
  // instead of \f2.
  auto engine = engine::TPRINT("RTFPRINT");
  engine->Init();
  engine->SetUnits("MM");
  engine->SelPrinter(false, false);
  engine->BeginDoc(dir.file("mm").string());
  engine->BeginPage();
  // Column 30 gives the tab stop (30 - 10) * 56.7 = 1134, and size 12 opens a group with \fs24.
  engine->PrintData(0, 30, "x", std::nullopt, 12);
  endJob(*engine);
  const auto lines = linesOf(readFile(dir.file("mm.rtf")));
  EXPECT_EQ(lines[13], R"({\b\f0\lang1034\langfe3082\cgrid0\langnp1034)");
  EXPECT_EQ(
      lines[14],
      R"(\par }\pard \qj \li0\ri0\nowidctlpar\tql\tx1134\faauto\adjustright\rin0\lin0\itap0 {}{\b\f0\fs24\lang1034\langfe3082\cgrid\langnp1034\tab x)");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct BodyCase {
  std::string name;
  std::function<void(engine::TPRINTBASE&)> fill;
  std::vector<std::string> body;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BodyCase; without it a failure would print the struct's raw bytes.
void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.name; }

class RtfBody : public RtfDocument, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(RtfBody, IsWrittenAsExpected) { EXPECT_EQ(body(GetParam().fill), GetParam().body); }

// The default size is 10 because a document starts in it: such text comes out without a font
// group, although the job's nFontSize is 12.
void text(engine::TPRINTBASE& e, double row, double col, std::string t, double size = 10) {
  e.PrintData(row, col, std::move(t), std::nullopt, size);
}
// document() opens the first page and closes the last, so a case calls this between pages and
// never at its ends.
void newPage(engine::TPRINTBASE& e) {
  e.EndPage();
  e.BeginPage();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBody,
    ::testing::Values(
        BodyCase{"RowOneOpensTwoParagraphs",
                 [](auto& e) { text(e, 1, 0, "x"); },
                 {R"(\par )", R"(\par x)"}},
        BodyCase{"RowZeroOpensOne", [](auto& e) { text(e, 0, 0, "x"); }, {R"(\par x)"}},
        BodyCase{"EmptyDocumentHasNoBody", [](auto&) {}, {}},
        BodyCase{"EmptyPagesLeaveTheirBreaksButTheLast",
                 [](auto& e) {
                   // Three pages, the last two empty: the two breaks follow the text on its line,
                   // and the last page leaves none.
                   text(e, 0, 0, "a");
                   newPage(e);
                   newPage(e);
                 },
                 {R"(\par a \page \page)"}},
        BodyCase{"SameRowJoinsInColumnOrder",
                 [](auto& e) {
                   // Columns decide the order but add no padding: the blanks in the result are
                   // those of the texts themselves, though "right" was sent for column 20.
                   text(e, 0, 20, "right");
                   text(e, 0, 1, "left ");
                   text(e, 0, 10, "middle ");
                 },
                 {R"(\par left middle right)"}},
        BodyCase{"SamePlaceKeepsTheOrderSent",
                 [](auto& e) {
                   // Ordering by column has to be stable, or texts of equal column could change
                   // places.
                   text(e, 0, 1, "first");
                   text(e, 0, 1, "second");
                   text(e, 0, 1, "third");
                 },
                 {R"(\par firstsecondthird)"}},
        BodyCase{"BackslashAndBracesAreEscaped",
                 [](auto& e) { text(e, 0, 0, R"(a\b{c}d)"); },
                 {R"(\par a\\b\{c\}d)"}},
        BodyCase{"CharactersAboveAsciiAreUnicodeWithTheir1252Fallback",
                 [](auto& e) { text(e, 0, 0, "caf\xE9 \x80 \xFF\x81"); },
                 {R"(\par caf\u233\'e9 \u8364\'80 \u255\'ff\u129\'81)"}},
        BodyCase{"NoAnsiBytesAreTheirDosCharactersWithABestFit",
                 [](auto& e) {
                   // The code page is set before the text is sent. 0xC9 is then U+2554, written as
                   // decimal 9556, and since Windows-1252 has no such character its fallback is a
                   // plus sign (2b).
                   e.oemText = platform::OemCodePage::Cp850;
                   text(e, 0, 0, "A\xA4o \xC9\xCD\xBB");  // Año ╔═╗
                 },
                 {R"(\par A\u241\'f1o \u9556\'2b\u9552\'2d\u9559\'2b)"}},
        BodyCase{
            "SizeBandsChooseTheGroup",
            [](auto& e) {
              // A group is written when the size differs from the last text's, even within a band:
              // 7 after 8 repeats kGroup8, and 11 after 12 repeats kGroup12. 8.5 falls in no band,
              // so "g" stays in the 14 point group, and "h" must open its own.
              text(e, 0, 0, "a", 8);
              text(e, 1, 0, "b", 7);
              text(e, 2, 0, "c", 9);
              text(e, 3, 0, "d", 12);
              text(e, 4, 0, "e", 11);
              text(e, 5, 0, "f", 14);
              text(e, 6, 0, "g", 8.5);
              text(e, 7, 0, "h", 10);
            },
            {R"(\par )" + kGroup8 + "a", R"(\par )" + kGroup8 + "b", R"(\par )" + kGroup10 + "c",
             R"(\par )" + kGroup12 + "d", R"(\par )" + kGroup12 + "e", R"(\par )" + kGroup14 + "f",
             R"(\par g)", R"(\par )" + kGroup10 + "h"}},
        BodyCase{"DigitsAndBlanksAfterAFontGroupKeepTheirOwn",
                 [](auto& e) {
                   // The group ends in \langnp1034. Digits set directly after it would extend that
                   // number, to 10342023 here, and a first blank would be swallowed as its
                   // delimiter. One extra blank prevents both, so two leading blanks become three;
                   // a letter needs none.
                   text(e, 0, 0, "2023 total", 12);
                   text(e, 1, 0, "  indented", 10);
                   text(e, 2, 0, "plain", 12);
                   // The empty text opens the group, so the delimiter is still due when "9 joined"
                   // follows it in the same row.
                   text(e, 3, 0, "", 10);
                   text(e, 3, 5, "9 joined", 10);
                 },
                 {R"(\par )" + kGroup12 + " 2023 total", R"(\par )" + kGroup10 + "   indented",
                  R"(\par )" + kGroup12 + "plain", R"(\par )" + kGroup10 + " 9 joined"}},
        BodyCase{"TextJoiningAPageBreakKeepsItsOwn",
                 [](auto& e) {
                   e.SetUnits("ROWCOL", 2);
                   text(e, 1, 0, "first");  // (1 + 1) / 2 is row 1
                   newPage(e);
                   // The blank after \page is the delimiter; without it the reader would see the
                   // single control word \pagejoined.
                   text(e, -1, 0, "joined");  // 0 / 2 is row 0: no paragraph of its own
                 },
                 {R"(\par first \page joined)"}},
        BodyCase{"SizeCarriesAcrossPages",
                 [](auto& e) {
                   // The current size is kept from page to page, so "b" needs no new group.
                   text(e, 0, 0, "a", 12);
                   newPage(e);
                   text(e, 0, 0, "b", 12);
                 },
                 {R"(\par )" + kGroup12 + R"(a \page)", R"(\par b)"}},
        BodyCase{"RowsGoByUnitsLin",
                 [](auto& e) {
                   // The rounded result is the number of \par on the page down to that text: 1.5
                   // becomes 2, so "a" stands in the second paragraph, and 2.5 becomes 3.
                   e.SetUnits("ROWCOL", 2);
                   text(e, 2, 0, "a");  // (2 + 1) / 2 rounds up to 2
                   text(e, 3, 0, "b");  // 4 / 2 = 2, the same row
                   text(e, 4, 0, "c");  // 5 / 2 rounds up to 3
                 },
                 {R"(\par )", R"(\par ab)", R"(\par c)"}},
        BodyCase{"LeftMarginComesFirstAsBlanks",
                 [](auto& e) {
                   // Of the four blanks after \par the first is the control word's delimiter and
                   // the other three are the margin.
                   e.SetLMargin(3);
                   text(e, 0, 0, "x");
                 },
                 {R"(\par    x)"}}),
    [](const auto& row) { return row.param.name; });

TEST_F(RtfDocument, MillimetreRowsGetTabStopsByAlignment) {
  // The texts are sent from right to left and come out by column, their outer blanks trimmed.
  // Halves round away from zero, and column 12 in the next row gives 2 * 56.7 = 113.4, so 113.
  auto lines = body([](engine::TPRINTBASE& e) {
    e.SetUnits("MM");
    e.PrintData(0, 110, "  right  ", std::nullopt, 10, std::nullopt, std::nullopt, "R");
    e.PrintData(0, 60.5, "centre", std::nullopt, 10, std::nullopt, std::nullopt, "C");
    e.PrintData(0, 5, "left", std::nullopt, 10);
    e.PrintData(1, 12, "next", std::nullopt, 10);
  });
  const std::string tabs = R"(\par }\pard \qj \li0\ri0\nowidctlpar)";
  const std::string rest = R"(\faauto\adjustright\rin0\lin0\itap0 {)";
  // (column - 10) * 56.7 twips: -5 gives -283.5, 50.5 gives 2863.35, 100 gives 5670.
  EXPECT_EQ(lines, (std::vector<std::string>{tabs + R"(\tql\tx-284\tqc\tx2863\tqr\tx5670)" + rest +
                                                 R"(\tab left\tab centre\tab right)",
                                             tabs + R"(\tql\tx113)" + rest + R"(\tab next)"}));
}

TEST_F(RtfDocument, ImagesAndDrawingsLeaveNoTrace) {
  auto lines = body([](engine::TPRINTBASE& e) {
    // The image is placed at row 1, below the text, so a paragraph opened for it would show as a
    // second line.
    e.PrintImage(1, 1, 4, 4, "logo.jpg");
    e.PrintLine();
    e.PrintRectangle();
    text(e, 0, 0, "only text");
  });
  EXPECT_EQ(lines, std::vector<std::string>{R"(\par only text)"});
}

// ---- LibreOffice's reading.

// LibreOffice drops control bytes other than the tab, as word processors do; every other byte
// is the character Windows-1252 gives it, the five it leaves undefined as the C1 controls.
std::string asLibreOfficeReadsIt(std::string_view cp1252) {
  std::string utf8;
  for (const char c : cp1252) {
    // Where char is signed, a byte such as 0xE9 is negative and would be dropped as a control byte
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t') continue;
    utf8 += platform::ansiToUtf8(std::string_view(&c, 1));
  }
  return utf8;
}

// Each page opens with an empty paragraph and row r is its paragraph r + 1; the blank before
// a page's break stays with the page's last paragraph.
std::vector<std::vector<std::string>> expectedPages(const Report& report) {
  std::vector<std::vector<std::string>> pages;
  for (std::size_t p = 0; p < report.size(); ++p) {
    auto& page = pages.emplace_back(std::vector<std::string>{""});
    // printReport puts the first text at row 1, so a page with rows also has an empty row 0: {"a"}
    // is read as "", "", "a".
    if (!report[p].empty()) page.emplace_back();
    for (const auto& row : report[p]) page.push_back(asLibreOfficeReadsIt(row));
    // A page without rows gets no such blank: the one after the previous \page is taken as its
    // delimiter.
    if (p + 1 < report.size() && !report[p].empty()) page.back() += ' ';
  }
  return pages;
}

Report manyPages(int count) {
  Report report;
  for (int p = 0; p < count; ++p) {
    report.push_back({"page " + std::to_string(p + 1), "", "  last row of the page"});
  }
  return report;
}

TEST(RtfPeer, LibreOfficeReadsEveryDocumentAsTheReport) {
  RecordingUi ui;
  TempDir dir;
  auto reports = sharedReports();
  reports.push_back({"landscape", {{"wide page"}, {"second"}}, {.landscape = true}});
  // The first text of each comes right after a font group.
  reports.push_back({"digits_after_font_group", {{"2023 total", "12"}}, {}});
  reports.push_back({"blanks_after_font_group", {{"   three blanks"}}, {.fontSize = 8}});
  reports.push_back({"ten_thousand_pages", manyPages(10000), {}});

  // Both lists grow together, so an index means the same document in each, and all files go to the
  // reader in a single run.
  std::vector<std::string> paths;
  std::vector<std::vector<std::vector<std::string>>> expected;
  for (const auto& r : reports) {
    printReport("RTFPRINT", dir.file(r.name).string(), r.report, r.settings);
    paths.push_back(dir.file(r.name + ".rtf").string());
    expected.push_back(expectedPages(r.report));
  }
  // Millimetre units: every millimetre a paragraph, the texts of one on its tab stops.
  auto engine = beginJob("RTFPRINT", dir.file("millimetres").string());
  engine->SetUnits("MM");
  engine->PrintData(0, 20, "left");
  engine->PrintData(0, 120, "right", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "R");
  engine->PrintData(2, 20, "  next  ");
  endJob(*engine);
  paths.push_back(dir.file("millimetres.rtf").string());
  // The opening paragraph, then rows 0, 1 and 2; row 1 has no text but still counts. Each text
  // follows a tab, with its outer blanks gone.
  expected.push_back({{"", "\tleft\tright", "", "\tnext"}});
  // A text that joins the page break's line stays text, not part of the break.
  engine = beginJob("RTFPRINT", dir.file("joined").string());
  // Row 0 gives (0 + 1) / 2 = 0.5, rounded up to one paragraph; row -1 gives 0, so "joined" takes
  // the place of its page's opening empty paragraph.
  engine->SetUnits("ROWCOL", 2);
  engine->PrintData(0, 0, "first");
  engine->EndPage();
  engine->BeginPage();
  engine->PrintData(-1, 0, "joined");
  endJob(*engine);
  paths.push_back(dir.file("joined.rtf").string());
  expected.push_back({{"", "first "}, {"joined"}});

  const auto read = readWithPeer("rtf", paths);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    // A document the reader did not report would make at() throw, so the test stops here instead.
    ASSERT_TRUE(read.contains(paths[i]));
    const PeerDocument& doc = read.at(paths[i]);
    EXPECT_EQ(doc.error, "");
    EXPECT_EQ(doc.pages, expected[i]);
  }
}

// unrtf keeps to the format's own rules and makes every run of blanks one.
std::string oneBlankARun(std::string text) {
  // Each pass removes one blank of the first pair and searches from the start again, so "a   b"
  // takes two passes, and the text shrinks until no pair is left.
  for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// A reader that takes the bytes by the format's rules sees the accents, and with /NOANSI the
// DOS characters, boxes included, whatever it makes of the fonts' character sets.
TEST(RtfPeer, UnrtfReadsTheAccentsAndTheDosCharacters) {
  RecordingUi ui;
  TempDir dir;
  struct Case {
    std::string name;
    std::optional<platform::OemCodePage> oem;
    std::vector<std::string> rows;
    std::vector<std::string> shown;  // UTF-8
  };
  // Literals are split after an escape such as \xF1 when a hexadecimal letter follows, since
  // "\xF1a" would be read as one longer escape. Byte 0x9B tells the DOS pages apart: it is the
  // cent sign in 437 but not in 850.
  const std::vector<Case> cases = {
      {"ansi",
       std::nullopt,
       {"A\xF1o \xE9 caf\xE9",
        "Espa\xF1"
        "a  \x80 100"},
       {"Año é café", "España € 100"}},
      {"cp850",
       platform::OemCodePage::Cp850,
       {"\xC9\xCD\xBB A\xA4o", "\xBA caf\x82 \xBA"},
       {"╔═╗ Año", "║ café ║"}},
      {"cp437",
       platform::OemCodePage::Cp437,
       {"\xDA\xC4\xBF \xE0\xE1", "\xB3 \x9B \xB3"},
       {"┌─┐ αß", "│ ¢ │"}},
  };
  std::vector<std::string> paths;
  for (const auto& c : cases) {
    auto engine = beginJob("RTFPRINT", dir.file(c.name).string());
    // Set before the first PrintData; without a value the bytes are read as Windows-1252.
    engine->oemText = c.oem;
    for (std::size_t row = 0; row < c.rows.size(); ++row)
      engine->PrintData(static_cast<double>(row + 1), 0, c.rows[row]);
    endJob(*engine);
    paths.push_back(dir.file(c.name + ".rtf").string());
  }
  const auto read = readWithPeer("unrtf", paths);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(read.contains(paths[i]));
    EXPECT_EQ(read.at(paths[i]).error, "");
    // Pages are flattened and empty lines skipped, so this compares the texts and their order, not
    // the paragraphs between them.
    std::vector<std::string> shown;
    for (const auto& page : read.at(paths[i]).pages)
      for (const auto& line : page)
        if (!line.empty()) shown.push_back(line);
    std::vector<std::string> expected;
    for (const auto& line : cases[i].shown) expected.push_back(oneBlankARun(line));
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
}  // namespace folio::testing
