// The office back-end: documents LibreOffice stores for it, read back by odfpy at the rows and
// columns the job gave, and what a job hears when the office is missing, too slow or dies (what
// it shares with every file output is in file_backends_test). The binary runs as one process,
// so one office serves its tests, as it does the spooler's reports.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backends/file_backend_job.h"
#include "office/office.h"
#include "platform/codepage.h"
#include "support/child_process.h"
#include "support/run_program.h"

namespace folio::testing {
namespace {

namespace fs = std::filesystem;
using Fill = std::function<void(engine::TPRINTBASE&)>;
using Cells = std::map<std::pair<int, int>, OfficeCell>;

// The documents are named .odt, yet their content is a spreadsheet; this type is what the reader
// must find inside.
constexpr auto kOdsType = "application/vnd.oasis.opendocument.spreadsheet";

// A text cell as the sheet's default font of 12-point Courier New leaves it.
OfficeCell plain(std::string text) { return {std::move(text), "Courier New", "12pt", "", "", ""}; }

// Needs an open page, since it ends that one before it begins the next.
void newPage(engine::TPRINTBASE& e) {
  e.EndPage();
  e.BeginPage();
}

// Prints one text with its optional format. Arguments left out reach PrintData as nullopt, so the
// engine's own defaults apply. The length passed along is the count of bytes, not of characters.
void text(engine::TPRINTBASE& e, double row, double col, const std::string& t,
          std::optional<std::string> font = {}, std::optional<double> size = {},
          std::optional<bool> bold = {}, std::optional<engine::Colour> colour = {},
          std::optional<std::string> align = {}) {
  e.PrintData(row, col, t, font, size, bold, colour, align, static_cast<double>(t.size()));
}

// The pid of our office process, found among our children.
pid_t officePid() { return folio::testing::childNamed(::getpid(), "soffice.bin"); }

// Gives each test an empty directory for its documents and a UI that records the boxes a job
// opens.
class CalcJob : public ::testing::Test {
 protected:
  // Runs a whole job: fill gets an engine whose first page is already open, and endJob finishes
  // the document. The engine is returned so that the test can ask it about failures.
  std::unique_ptr<engine::TPRINTBASE> run(const std::string& name, const Fill& fill) {
    auto engine = beginJob("CALCPRINT", dir.file(name).string());
    fill(*engine);
    endJob(*engine);
    return engine;
  }
  // The job is given the bare name, and the back-end adds the extension; tests must look for the
  // file under this path.
  std::string path(const std::string& name) const { return dir.file(name + ".odt").string(); }

  TempDir dir;
  RecordingUi ui;
};

// ---- Where the texts land, and how they look.

struct PlacingCase {
  // The name also becomes the document's file name, so two cases with the same name would
  // overwrite each other.
  std::string name;
  Fill fill;
  // Expected cells, keyed by row and column. Rows count from 1 and columns from 0, and columns are
  // numbered by rank among those in use, not by the job's own column.
  Cells cells;
};

// Builds cells r<from> to r<to> in the first column. The offset moves the key and not the text:
// rowsOf(1, 2, 10) gives "r1" at row 11 and "r2" at row 12.
Cells rowsOf(int from, int to, int offset = 0) {
  Cells cells;
  for (int r = from; r <= to; ++r) cells[{offset + r, 0}] = plain("r" + std::to_string(r));
  return cells;
}

std::vector<PlacingCase> placingCases() {
  // A new page starts one row below the last row used. Page 1 ends at row 40, row 41 stays empty,
  // and row 1 of page 2 is sheet row 42.
  Cells fortyAndNext = rowsOf(1, 40);
  fortyAndNext[{42, 0}] = plain("next");
  Cells wide;
  for (int c = 0; c < 300; ++c) wide[{1, c}] = plain("c" + std::to_string(c));
  Cells manyPages;
  // Every page here uses one row and leaves one empty, so page p, counted from 0, has its text at
  // row 2p + 1: p0 at 1, p1 at 3, p2 at 5.
  for (int p = 0; p < 10000; ++p) manyPages[{2 * p + 1, 0}] = plain("p" + std::to_string(p));
  // No control character but the tab: not the C0 ones, DEL, nor the C1 ones of the five bytes
  // Windows-1252 leaves undefined.
  std::string odd = oddBytes();
  std::erase_if(odd, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t') || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F ||
           b == 0x90 || b == 0x9D;
  });
  // Converted after the erasing, which works on single Windows-1252 bytes. In UTF-8, values such
  // as 0x81 and 0x90 also occur inside valid characters and would be torn out.
  odd = platform::ansiToUtf8(odd);

  return {
      {"column_order",
       [](auto& e) {
         // The job's columns 10 and 5 become sheet columns 1 and 0: position decides the order,
         // not the order of printing.
         text(e, 1, 10, "X");
         text(e, 1, 5, "Y");
       },
       {{{1, 0}, plain("Y")}, {{1, 1}, plain("X")}}},
      {"next_page_below",
       [](auto& e) {
         for (int r = 1; r <= 40; ++r) text(e, r, 0, "r" + std::to_string(r));
         newPage(e);
         text(e, 1, 0, "next");
       },
       fortyAndNext},
      {"formats",
       [](auto& e) {
         // The first page uses row 1, so row n of the next page is sheet row n + 2: "ten" at 3,
         // "bold ten" at 11. Column 1 is the leftmost used and becomes column 0. Black leaves no
         // colour in the cell, just as no colour does.
         text(e, 1, 1, "first", "Courier New", 12);
         newPage(e);
         text(e, 1, 1, "ten", std::nullopt, 10);
         text(e, 2, 1, "twelve", std::nullopt, 12);
         text(e, 3, 1, "arial", "Arial");
         text(e, 4, 1, "bold", std::nullopt, std::nullopt, true);
         text(e, 5, 1, "red", std::nullopt, std::nullopt, std::nullopt, engine::Colour{255, 0, 0});
         text(e, 6, 1, "black", std::nullopt, std::nullopt, std::nullopt, engine::Colour{0, 0, 0});
         text(e, 7, 1, "right", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "R");
         text(e, 8, 1, "centre", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "C");
         text(e, 9, 1, "bold ten", std::nullopt, 10, true);
         text(e, 9, 2, "next to it", std::nullopt, 10, true);
       },
       {{{1, 0}, plain("first")},
        {{3, 0}, {"ten", "Courier New", "10pt", "", "", ""}},
        {{4, 0}, plain("twelve")},
        {{5, 0}, {"arial", "Arial", "12pt", "", "", ""}},
        {{6, 0}, {"bold", "Courier New", "12pt", "bold", "", ""}},
        {{7, 0}, {"red", "Courier New", "12pt", "", "#ff0000", ""}},
        {{8, 0}, plain("black")},
        {{9, 0}, {"right", "Courier New", "12pt", "", "", "end"}},
        {{10, 0}, {"centre", "Courier New", "12pt", "", "", "center"}},
        {{11, 0}, {"bold ten", "Courier New", "10pt", "bold", "", ""}},
        {{11, 1}, {"next to it", "Courier New", "10pt", "bold", "", ""}}}},
      {"first_text_sets_the_sheet_font",
       [](auto& e) {
         // The text printed second lies above the first, and each cell still keeps its own face
         // and size.
         text(e, 2, 1, "later", "Courier New", 12);
         text(e, 1, 1, "first", "Arial", 9);
       },
       {{{1, 0}, {"first", "Arial", "9pt", "", "", ""}},
        {{2, 0}, {"later", "Courier New", "12pt", "", "", ""}}}},
      {"far_apart_rows",
       [](auto& e) {
         text(e, 1, 0, "top");
         text(e, 5000, 0, "far");
         text(e, 5001, 0, "below");
       },
       {{{1, 0}, plain("top")}, {{5000, 0}, plain("far")}, {{5001, 0}, plain("below")}}},
      {"empty_page_takes_one_row",
       [](auto& e) {
         // "a" is at row 1, so the empty page starts counting after row 2 and takes row 3; row 1
         // of the third page is therefore row 4.
         text(e, 1, 0, "a");
         newPage(e);
         newPage(e);
         text(e, 1, 0, "c");
       },
       {{{1, 0}, plain("a")}, {{4, 0}, plain("c")}}},
      {"rows_above_the_page_stay_on_it",
       [](auto& e) {
         // With "a" at row 2 the new page counts from row 3. Row -5 is held at that row instead of
         // climbing into page 1, and row 1 follows at row 4.
         text(e, 2, 0, "a");
         newPage(e);
         text(e, -5, 0, "up");
         text(e, 1, 0, "b");
       },
       {{{2, 0}, plain("a")}, {{3, 0}, plain("up")}, {{4, 0}, plain("b")}}},
      {"row_units",
       [](auto& e) {
         // With two units to a row, 4 gives row 2, and 5 gives 2.5, which becomes row 3.
         e.SetUnits("ROWCOL", 2);
         text(e, 4, 0, "row 2");
         text(e, 5, 0, "row 3");  // 2.5 rounds away from zero
       },
       {{{2, 0}, plain("row 2")}, {{3, 0}, plain("row 3")}}},
      {"millimetres",
       [](auto& e) {
         e.SetUnits("MM");
         // 10.4 lands on row 11, and the blanks around the text do not reach the cell.
         text(e, 10.4, 5, "  mm  ");
       },
       {{{11, 0}, plain("mm")}}},
      {"three_hundred_on_a_row",
       [](auto& e) {
         // Printed from right to left, so each new text lies to the left of those before it and
         // the columns still have to come out in ascending order.
         for (int c = 299; c >= 0; --c) text(e, 1, c, "c" + std::to_string(c));
       },
       wide},
      {"ten_thousand_pages",
       [](auto& e) {
         for (int p = 0; p < 10000; ++p) {
           // The job already has its first page open; a page change before p0 would move every
           // expected row down.
           if (p > 0) newPage(e);
           text(e, 1, 0, "p" + std::to_string(p));
         }
       },
       manyPages},
      {"odd_bytes",
       [](auto& e) {
         text(e, 1, 0, oddBytes());
         // Windows-1252 bytes, among them \x80 for the euro sign, which must arrive as the right
         // characters in UTF-8.
         text(e, 2, 0, "\xC1rbol ni\xF1o \x80 \xBF \xFF");
       },
       {{{1, 0}, plain(odd)}, {{2, 0}, plain("Árbol niño € ¿ ÿ")}}},
  };
}

// Stores the documents of all cases first and then reads them in one call of the peer, so the
// reader is not started once per case. paths[i] belongs to cases[i].
TEST_F(CalcJob, OdfpyReadsEveryCellWhereTheJobPutIt) {
  const auto cases = placingCases();
  std::vector<std::string> paths;
  for (const auto& c : cases) {
    auto engine = run(c.name, c.fill);
    EXPECT_FALSE(engine->outputFailed()) << c.name;
    paths.push_back(path(c.name));
  }
  EXPECT_TRUE(ui.boxes.empty());
  const auto read = readWithPeer("ods", paths);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Fatal, because at() would throw for a document the reader did not report.
    ASSERT_TRUE(read.contains(paths[i]));
    const auto& document = read.at(paths[i]);
    EXPECT_EQ(document.error, "");
    EXPECT_EQ(document.mimetype, kOdsType);
    EXPECT_EQ(document.officeCells, cases[i].cells);
  }
}

// Printed from the office, every column of the listing is on the page, in every face; the sheet
// is named as the workbook names it.
TEST_F(CalcJob, PrintedTheLastColumnIsWholeAndTheSheetHasTheDocumentsName) {
  for (const char* face : {"Courier New", "Arial", "Times new Roman"}) {
    SCOPED_TRACE(face);
    const ReportPage listing = fullWidthListing();
    // Each face overwrites the same document, so the sheet name checked after the loop is that of
    // the last one.
    run("listado", [&](auto& e) {
      for (std::size_t row = 0; row < listing.size(); ++row)
        text(e, static_cast<double>(row + 1), 0, listing[row], std::string(face), 12.0, row == 0);
    });
    const std::string printed = printedText(path("listado"), dir.path(), "ods");
    // These texts must survive printing whole; a column that runs off the page would lose its end.
    // The accented word is split because the "a" after \xAD would be read as a hex digit.
    for (const char* end : {"Estado", "Vencida",
                            "Al d\xC3\xAD"
                            "a",
                            "Pagada"})
      EXPECT_NE(printed.find(end), std::string::npos) << end << " in\n" << printed;
  }
  const auto read = readWithPeer("ods", {path("listado")});
  EXPECT_EQ(read.at(path("listado")).sheet, "listado");
}

// /NOANSI's bytes are read in their DOS code page, boxes included, and the printers'
// line-drawing face is Courier New in the document, which has the boxes.
TEST_F(CalcJob, NoAnsiBytesAreReadInTheirDosCodePage) {
  run("dos", [](auto& e) {
    // Must be set before the text is printed. In CP850 \xA4 is ñ, \x82 is é, and \xC9\xCD\xBB draw
    // the top of a double-lined box.
    e.oemText = platform::OemCodePage::Cp850;
    text(e, 1, 0, "A\xA4o caf\x82 \xC9\xCD\xBB", std::string("ms linedraw"), 12.0);
  });
  const auto read = readWithPeer("ods", {path("dos")});
  EXPECT_EQ(read.at(path("dos")).officeCells, (Cells{{{1, 0}, plain("Año café ╔═╗")}}));
}

TEST_F(CalcJob, ControlCharactersLeftOutAreSaidOnStderr) {
  ::testing::internal::CaptureStderr();
  // Of the three control characters, \x01 and \x1F are dropped and counted, which gives the 2 in
  // the message; the tab is not counted. Dropping them does not make the job fail.
  auto engine = run("controls", [](auto& e) {
    text(e, 1, 0,
         "a\x01"
         "b\x1F"
         "c\td");
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(engine->outputFailed());
  EXPECT_NE(err.find("2 caracteres de control"), std::string::npos) << err;
  EXPECT_NE(err.find(path("controls")), std::string::npos) << err;
}

TEST_F(CalcJob, NamesWithBlanksAccentsAndUrlCharactersAreStoredUnderThem) {
  // A percent sign, a hash or a question mark would change the target if the path went into a URL
  // unescaped, for instance by cutting the name at the hash.
  const std::vector<std::string> names = {"A\xC3\xB1o 2026", "50% #1 ?x=y&z", "a+b;c[d]"};
  std::vector<std::string> paths;
  for (const auto& name : names) {
    auto engine = run(name, [](auto& e) { text(e, 1, 0, "kept"); });
    EXPECT_FALSE(engine->outputFailed()) << name;
    paths.push_back(path(name));
  }
  const auto read = readWithPeer("ods", paths);
  for (const auto& p : paths) {
    ASSERT_TRUE(fs::exists(p)) << p;
    EXPECT_EQ(read.at(p).officeCells, (Cells{{{1, 0}, plain("kept")}})) << p;
  }
  // Exactly the three documents: no temporary file stays behind, and none was stored under an
  // altered name.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST_F(CalcJob, ReportLargerThanASheetIsRefusedNotCut) {
  auto engine = run("huge", [](auto& e) {
    text(e, 1, 0, "top");
    // A sheet has 1048576 rows, so row 2000000 cannot be placed. The box names that limit, and no
    // partial document may exist.
    text(e, 2000000, 0, "far below");
  });
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find("1048576"), std::string::npos) << ui.boxes[0].text;
  EXPECT_FALSE(fs::exists(path("huge")));
}

// ---- The office itself.

TEST_F(CalcJob, OfficeThatDiesMidJobFailsThatJobAndTheNextGetsANewOne) {
  // Done step by step instead of through run(), because the office has to die between two pages of
  // an open job.
  auto engine = beginJob("CALCPRINT", dir.file("lost").string());
  text(*engine, 1, 0, "before");
  const pid_t office = officePid();
  // Must be fatal: kill with pid 0 would signal the test's own process group, and with -1 nearly
  // every process of the user.
  ASSERT_GT(office, 0);
  ::kill(office, SIGKILL);
  // The job keeps printing after the office is gone. These calls must neither crash nor open boxes
  // of their own; a single box is expected for the whole job.
  newPage(*engine);
  text(*engine, 1, 0, "after");
  endJob(*engine);
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find(path("lost")), std::string::npos) << ui.boxes[0].text;
  EXPECT_FALSE(fs::exists(path("lost")));

  // Emptied so that the check below sees just what the second job says.
  ui.boxes.clear();
  auto next = run("found", [](auto& e) { text(e, 1, 0, "again"); });
  EXPECT_FALSE(next->outputFailed());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(fs::exists(path("found")));
  EXPECT_NE(officePid(), office);
}

struct MissingOfficeCase {
  std::string name;
  std::string script;  // the office program FOLIOPRN_OFFICE names; empty: none at all
  std::string said;    // on stderr: why there is no office
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const MissingOfficeCase& c, std::ostream* out) { *out << c.name; }

// The office outlives single tests in this process, so these cases end it on both sides: before,
// or a running office would serve the job and the program under test would not be started; after,
// so that later tests start with the usual one.
class MissingOffice : public CalcJob, public ::testing::WithParamInterface<MissingOfficeCase> {
 protected:
  void SetUp() override { office::endProgramOffice(); }
  void TearDown() override { office::endProgramOffice(); }
};

TEST_P(MissingOffice, IsMessage44AndNoJob) {
  std::string program = dir.file("no-such-office").string();
  if (!GetParam().script.empty()) {
    // The script first writes its own pid to a file. With "exec sleep 60" the sleep takes over
    // that same pid, so the check at the end looks at the process that really hangs.
    program = dir.write("office", "#!/bin/sh\necho $$ > '" + dir.file("pid").string() + "'\n" +
                                      GetParam().script + "\n")
                  .string();
    fs::permissions(program, fs::perms::owner_all);
  }
  ScopedEnv office("FOLIOPRN_OFFICE", program);
  // Two seconds, against a program that sleeps for 60, keeps the case that never answers short;
  // the "2 s" in its expected text comes from here.
  ScopedEnv limit("FOLIOPRN_OFFICE_TIMEOUT", "2");
  ::testing::internal::CaptureStderr();
  auto engine = engine::TPRINT("CALCPRINT");
  engine->Init();
  engine->SelPrinter(false, false);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("LibreOffice: " + GetParam().said), std::string::npos) << err;
  EXPECT_TRUE(engine->lPrError);
  EXPECT_FALSE(engine->Exit);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_EQ(ui.boxes[0].text, engine::VANTO_MESSAGES(12, 44));
  // Without a script nothing was started and there is no pid file. Signal 0 sends nothing and just
  // asks whether the process exists; it would still succeed for a child that ended but was not
  // waited for.
  if (fs::exists(dir.file("pid"))) {  // the office that was started is not left running
    const pid_t pid = std::stoi(readFile(dir.file("pid")));
    EXPECT_NE(::kill(pid, 0), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingOffice,
    ::testing::Values(
        MissingOfficeCase{"NotInstalled", "", "FOLIOPRN_OFFICE names no program that can be run"},
        MissingOfficeCase{"EndsAtOnce", "exit 3",
                          "the office ended with status 3 before it answered"},
        MissingOfficeCase{"NeverAnswers", "exec sleep 60", "the office did not answer within 2 s"}),
    [](const auto& row) { return row.param.name; });

// ---- The whole program.

class CalcProgram : public CalcJob {
 protected:
  // Runs the real binary on R.TXT in the test's directory, which is also its working directory.
  // The documents folder and HOME point there too, so a bare document name ends up in Documents
  // and the user's own files stay untouched.
  ProgramResult folioprn(const std::string& options, const std::string& docName,
                         std::vector<std::pair<std::string, std::string>> env = {}) {
    env.emplace_back("XDG_DOCUMENTS_DIR", dir.file("Documents").string());
    env.emplace_back("HOME", dir.path().string());
    // The leak checker's tracer may crash while the office's threads end (run_program.h).
    env.push_back(withoutLeakCheck());
    return runProgram(
        {FOLIOPRN_BINARY, {"R.TXT", "80", options, docName}, env, dir.path().string()});
  }
};

// The processes whose command line names `text`.
std::vector<std::string> processesNaming(const std::string& text) {
  // Looks through /proc and returns the matching directory names. Entries without a readable
  // cmdline give an empty string and do not match. Arguments there are separated by NUL bytes, so
  // the text must lie within one argument.
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream file(entry.path() / "cmdline");
    const std::string cmdline((std::istreambuf_iterator<char>(file)), {});
    if (cmdline.find(text) != std::string::npos) found.push_back(entry.path().filename());
  }
  return found;
}

// Accents in CP850, a bold line, a condensed line and a form feed; the interpreter prints each
// line at its row, from 1 on every page.
TEST_F(CalcProgram, ReportBecomesAnOfficeDocumentAtThePageRows) {
  // The \x13 bytes switch bold on and off around "Total"; \x0F starts condensed print, expected as
  // 7 points, and \x12 ends it. \x0F stands in a literal of its own because the "c" after it is a
  // hex digit.
  dir.write("R.TXT",
            "Factura n\xA3mero 1 \x82\r\n"  // ú and é in CP850
            "\x13Total\r\n\x13"
            "\x0F"
            "condensada\r\n\x12"
            "\x0C"
            "Segunda p\xA0gina\r\n");
  const auto result = folioprn("/LOOK9/DEL", "facturas");
  EXPECT_EQ(result.status, 0) << result.err;
  // /DEL removes the report once the document is stored; the failing runs below check that it
  // stays.
  EXPECT_FALSE(fs::exists(dir.file("R.TXT")));
  const auto document = dir.file("Documents/facturas.odt").string();
  const auto read = readWithPeer("ods", {document});
  ASSERT_TRUE(read.contains(document));
  EXPECT_EQ(read.at(document).mimetype, kOdsType);
  // Page 1 ends with the empty line the form feed prints at row 4, so page 2 starts at row 5.
  EXPECT_EQ(read.at(document).officeCells,
            (Cells{{{1, 0}, plain("Factura número 1 é")},
                   {{2, 0}, {"Total", "Courier New", "12pt", "bold", "", ""}},
                   {{3, 0}, {"condensada", "Courier New", "7pt", "", "", ""}},
                   {{6, 0}, plain("Segunda página")}}));
}

// The program ends while its office runs: the office is ended with it, in order, and takes its
// profile along. The profile a run killed outright left goes when the next office starts.
TEST_F(CalcProgram, EndingTheProgramEndsItsOfficeAndRemovesItsProfile) {
  dir.write("R.TXT", "one line\r\n");
  // Given to the program as TMPDIR, so whatever the office leaves behind can be found here. It
  // starts with the profile of an earlier, killed run.
  const fs::path temp = dir.file("tmp");
  fs::create_directories(temp / "folioprn-office-Kil9ed/user");
  dir.write("tmp/folioprn-office-Kil9ed/user/registrymodifications.xcu", "a killed run's");
  const auto result = folioprn("/LOOK9", "ended", {{"TMPDIR", temp.string()}});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::exists(dir.file("Documents/ended.odt")));
  // Proves two removals at once: the planted profile and the one this run made.
  EXPECT_TRUE(fs::is_empty(temp));
  EXPECT_EQ(processesNaming(temp.string()), std::vector<std::string>{});
}

TEST_F(CalcProgram, MissingOfficeIsExitThreeWithMessage44OnStderr) {
  office::endProgramOffice();
  dir.write("R.TXT", "one line\r\n");
  const auto result =
      folioprn("/LOOK9/DEL", "none", {{"FOLIOPRN_OFFICE", dir.file("nothing").string()}});
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("No se detect\xC3\xB3 OpenCalc !!!"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(dir.file("nothing").string()), std::string::npos) << result.err;
  // The report survives in spite of /DEL, since no document was made from it.
  EXPECT_TRUE(fs::exists(dir.file("R.TXT")));
}

TEST_F(CalcProgram, DocumentThatCannotBeStoredIsExitFourAndKeepsTheReport) {
  dir.write("R.TXT", "one line\r\n");
  // An absolute name in a directory that does not exist. The office itself works here, hence
  // status 4 and not the 3 of a missing office, and the directory is not created to make room for
  // the document.
  const auto result = folioprn("/LOOK9/DEL", dir.file("missing/doc").string());
  EXPECT_EQ(result.status, 4) << result.err;
  EXPECT_TRUE(fs::exists(dir.file("R.TXT")));
  EXPECT_FALSE(fs::exists(dir.file("missing")));
}

}  // namespace
}  // namespace folio::testing
