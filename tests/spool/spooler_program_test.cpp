// The program as a spooler without a screen: reports dropped into the spool folder reach a
// real print server (a private cupsd and its AppSocket printer) or an output device (a named
// pipe in the documents folder), each once and whole; the spooler ends on SIGTERM or SIGINT
// with nothing lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "spooler_process.h"
#include "support/child_process.h"
#include "support/private_cupsd.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::spool {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using folio::testing::readFile;
using testing::Environment;
using testing::PipeRecorder;
using testing::reportText;
using testing::SpoolerProcess;
using testing::waitUntil;
using Lines = std::vector<std::string>;

// A report whose every line says which report it is and where in it it stands, so that what
// arrives at the printer can be checked for order, repeats and missing pieces.
Lines reportLines(const std::string& id, int first, int count) {
  Lines lines;
  for (int i = first; i < first + count; ++i) lines.push_back(id + " line " + std::to_string(i));
  return lines;
}

bool isReportLine(std::string_view text) {
  const size_t mark = text.find(" line ");
  if (mark == 0 || mark == std::string_view::npos || mark + 6 == text.size()) return false;
  auto all = [](std::string_view part, auto allowed) {
    for (char c : part)
      if (!allowed(static_cast<unsigned char>(c))) return false;
    return true;
  };
  return all(text.substr(0, mark), [](int c) { return std::isupper(c) || std::isdigit(c); }) &&
         all(text.substr(mark + 6), [](int c) { return std::isdigit(c); });
}

// The report lines in what a printer received, in order, whatever the control bytes,
// margins and line ends around them.
Lines printedLines(std::string_view bytes) {
  Lines lines;
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    std::string_view piece = bytes.substr(start, end - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    if (isReportLine(piece)) lines.emplace_back(piece);
    start = end + 1;
  }
  return lines;
}

Lines concatenated(const std::vector<Lines>& reports) {
  Lines all;
  for (const Lines& report : reports) all.insert(all.end(), report.begin(), report.end());
  return all;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder, missing))
    names.insert(entry.path().filename().string());
  return names;
}

class Spooler : public ::testing::Test {
 protected:
  fs::path root() const { return dir.file("root"); }
  fs::path spool() const { return root() / "dtspool"; }

  std::unique_ptr<SpoolerProcess> start(const std::string& options, Environment extra = {}) {
    Environment env = {
        {"FOLIOPRN_HEADLESS", "1"},
        {"FOLIOPRN_ROOT", root().string()},
        {"XDG_DOCUMENTS_DIR", documents.string()},
        {"TMPDIR", dir.file("tmp").string()},
    };
    env.insert(env.end(), extra.begin(), extra.end());
    return std::make_unique<SpoolerProcess>(std::vector<std::string>{options}, env, dir.path(),
                                            dir.file("stderr.txt"));
  }

  // The files appear in the spool folder all at once, as one listing sees them: they are
  // written in a folder of their own that then takes the spool folder's name.
  void dropAll(const std::map<std::string, std::string>& files, const fs::path& folder) {
    ASSERT_FALSE(fs::exists(folder));
    const fs::path stage = root() / "stage";
    for (const auto& [name, content] : files) dir.write("root/stage/" + name, content);
    fs::create_directories(stage);
    fs::rename(stage, folder);
  }

  Spooler() {
    fs::create_directories(root());
    fs::create_directories(dir.file("tmp"));
    fs::create_directories(documents);
  }

  folio::testing::TempDir dir;
  fs::path documents = dir.file("docs");
};

// One scheduler for the suite, with an AppSocket printer as its default queue: the raw
// back-end's printer choice takes it, and each report arrives there as one job.
struct PrintServer {
  folio::testing::PrivateCupsd cupsd;
  folio::testing::SocketPrinter printer;
  PrintServer() {
    cupsd.addQueue("Spool", printer.deviceUri());
    cupsd.setDefault("Spool");
  }
};

class SpoolerOverCups : public Spooler {
 protected:
  static void SetUpTestSuite() {
    try {
      server_ = std::make_unique<PrintServer>();
    } catch (const std::exception& e) {
      startFailure_ = e.what();
    }
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override { ASSERT_TRUE(server_) << "no private cupsd: " << startFailure_; }

  // The report lines of the next job, or a note that none came.
  Lines nextJob() {
    auto job = server_->printer.nextJob(10s);
    return job ? printedLines(*job) : Lines{"(no job)"};
  }

  static inline std::unique_ptr<PrintServer> server_;
  static inline std::string startFailure_;
};

TEST_F(SpoolerOverCups, PrintsEveryReportOnceWholeInNameOrderAndDeletesIt) {
  auto spooler = start("/SPOOL/LOOKA");
  // A pass over a folder that is not there yet, which the spooler says once.
  ASSERT_TRUE(waitUntil(
      [&] { return spooler->err().find("no existe la carpeta ") != std::string::npos; }, 10s))
      << spooler->err();

  // Created later and in upper case, as a DOS program names it.
  const fs::path folder = root() / "DTSPOOL";
  const std::vector<std::pair<std::string, Lines>> reports = {
      {"a.txt", reportLines("A", 1, 3)},
      {"B.TXT", reportLines("B", 1, 200)},
      {"C D.TXT", reportLines("CD", 1, 2)},
      {"SUB\\..\\..\\OUT.TXT", reportLines("BACKSLASH", 1, 2)},  // names itself, no other file
      {"\xA5X.TXT", reportLines("RAWBYTE", 1, 2)},               // not UTF-8 at all
      {"\xC3\x91O.TXT", reportLines("NONASCII", 1, 2)},          // "ÑO.TXT"
  };
  std::map<std::string, std::string> files = {
      {"JOB.INI", "[job]\r\n"}, {"job.ini", "[job]\r\n"}, {"SUB/INNER.TXT", "inner\r\n"}};
  for (const auto& [name, lines] : reports) files[name] = reportText(lines);
  dir.write("root/OUT.TXT", reportText(reportLines("OUTSIDE", 1, 1)));
  dropAll(files, folder);
  for (const auto& [name, lines] : reports) EXPECT_EQ(nextJob(), lines) << name;

  // A report written slowly, in pieces, while a whole one arrives beside it: the whole one
  // goes first, the slow one only once its writer is done, and then in one piece.
  {
    std::ofstream slow(folder / "SLOW.TXT", std::ios::binary);
    for (int piece = 0; piece < 10; ++piece) {
      slow << reportText(reportLines("SLOW", piece * 3 + 1, 3)) << std::flush;
      if (piece == 2) dir.write("root/DTSPOOL/Z.TXT", reportText(reportLines("Z", 1, 2)));
      std::this_thread::sleep_for(100ms);
    }
  }
  EXPECT_EQ(nextJob(), reportLines("Z", 1, 2));
  EXPECT_EQ(nextJob(), reportLines("SLOW", 1, 30));
  EXPECT_TRUE(server_->printer.idle(1s)) << "a report was printed twice";

  EXPECT_EQ(spooler->stop(SIGTERM), 0) << spooler->err();
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"JOB.INI", "job.ini", "SUB"}));
  EXPECT_EQ(namesIn(folder / "SUB"), std::set<std::string>{"INNER.TXT"});
  EXPECT_EQ(readFile(root() / "OUT.TXT"), reportText(reportLines("OUTSIDE", 1, 1)));
}

// The office output: one LibreOffice of the spooler's own serves every report, a new one takes
// over when it dies, and it goes when the spooler ends, with its profile and temporary files.
pid_t officeOf(pid_t parent) { return folio::testing::childNamed(parent, "soffice.bin"); }

TEST_F(Spooler, OneOfficeServesEveryReportAndEndsWithTheSpooler) {
  // The leak checker's tracer may crash while the office's threads end (run_program.h).
  auto spooler = start("/SPOOL/LOOK9", {folio::testing::withoutLeakCheck()});
  const fs::path document = documents / "list.odt";
  auto print = [&](const std::string& name) {
    fs::remove(document);
    dir.write("root/dtspool/" + name, name + "\r\n");
    return waitUntil([&] { return !fs::exists(spool() / name) && fs::exists(document); }, 60s);
  };
  ASSERT_TRUE(print("A.TXT")) << spooler->err();
  const pid_t office = officeOf(spooler->pid());
  ASSERT_GT(office, 0);
  ASSERT_TRUE(print("B.TXT")) << spooler->err();
  EXPECT_EQ(officeOf(spooler->pid()), office);

  ::kill(office, SIGKILL);
  ASSERT_TRUE(print("C.TXT")) << spooler->err();
  const pid_t next = officeOf(spooler->pid());
  EXPECT_GT(next, 0);
  EXPECT_NE(next, office);

  EXPECT_EQ(spooler->stop(SIGTERM), 0) << spooler->err();
  EXPECT_NE(::kill(next, 0), 0) << "the office outlived the spooler";
  for (const auto& entry : fs::directory_iterator(dir.file("tmp"))) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.starts_with("folioprn-office") || name.starts_with("lu")) << name;
  }
}

// The CSV back-end writes its document to the documents folder under the document name; a
// named pipe in its place records every document in turn.
class SpoolerIntoPipe : public Spooler {
 protected:
  PipeRecorder output{documents / "list.csv"};
};

TEST_F(SpoolerIntoPipe, AThousandReportsAtOnceArePrintedOnceEachInNameOrder) {
  auto spooler = start("/SPOOL/LOOK6");
  std::map<std::string, std::string> files;
  std::vector<Lines> expected;
  for (int n = 0; n < 1000; ++n) {
    char id[8];
    std::snprintf(id, sizeof id, "R%04d", n);
    expected.push_back(reportLines(id, 1, 2));
    files[std::string(id) + ".TXT"] = reportText(expected.back());
  }
  dropAll(files, spool());

  EXPECT_TRUE(waitUntil([&] { return namesIn(spool()).empty(); }, 60s)) << spooler->err();
  EXPECT_TRUE(waitUntil([&] { return printedLines(output.bytes()).size() >= 2000; }, 5s));
  EXPECT_EQ(spooler->stop(SIGTERM), 0) << spooler->err();
  EXPECT_EQ(printedLines(output.bytes()), concatenated(expected));
}

TEST_F(SpoolerIntoPipe, AnEngineErrorEndsTheSpoolerWithStatus3AndKeepsTheReport) {
  auto spooler = start("/SPOOL/LOOK3/IMP[LPT9]");
  dropAll({{"R.TXT", "report\r\n"}}, spool());
  EXPECT_EQ(spooler->waitForExit(10s), 3);
  const std::string err = spooler->err();
  EXPECT_NE(err.find("El puerto no es v\xC3\xA1lido"), std::string::npos) << err;
  EXPECT_NE(err.find("el trabajo no pudo empezar"), std::string::npos) << err;
  EXPECT_EQ(readFile(spool() / "R.TXT"), "report\r\n");
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(Spooler, AReportWhoseOutputFailsStaysAndIsTriedAgainOnlyOnceItChanges) {
  dir.write("not-a-folder", "");
  documents = dir.file("not-a-folder/docs");  // the document cannot be created there
  auto spooler = start("/SPOOL/LOOK6");
  const std::string report = reportText(reportLines("BAD", 1, 5));
  dropAll({{"BAD.TXT", report}}, spool());

  const std::string kept = (spool() / "BAD.TXT").string() + " -> " +
                           (documents / "list.csv").string() +
                           ": no se imprimi\xC3\xB3; queda en la carpeta hasta que cambie\n";
  EXPECT_TRUE(waitUntil([&] { return occurrences(spooler->err(), kept) == 1; }, 5s))
      << spooler->err();
  // A report after it in name order, taken only on a later pass than the one that saw it
  // arrive: once it has been tried, the unchanged BAD.TXT has been passed over at least twice.
  dir.write("root/dtspool/BAE.TXT", report);
  const std::string later = (spool() / "BAE.TXT").string() + " -> ";
  EXPECT_TRUE(waitUntil([&] { return occurrences(spooler->err(), later) == 1; }, 5s))
      << spooler->err();
  EXPECT_EQ(occurrences(spooler->err(), kept), 1u) << "printed again without a change";

  std::ofstream(spool() / "BAD.TXT", std::ios::binary | std::ios::app) << "BAD line 6\r\n";
  EXPECT_TRUE(waitUntil([&] { return occurrences(spooler->err(), kept) == 2; }, 5s))
      << spooler->err();
  EXPECT_EQ(spooler->stop(SIGTERM), 0);
  EXPECT_EQ(readFile(spool() / "BAD.TXT"), report + "BAD line 6\r\n");
}

// On a screen a failure is the tray's notification and a line, never a box that holds up the
// reports after it: each failed report has its result line at once.
TEST_F(Spooler, OnAScreenAFailedReportHoldsNothingUp) {
  dir.write("not-a-folder", "");
  documents = dir.file("not-a-folder/docs");
  auto spooler =
      start("/SPOOL/LOOK6",
            {{"FOLIOPRN_HEADLESS", "0"}, {"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "offscreen"}});
  dropAll({{"BAD1.TXT", "uno\r\n"}, {"BAD2.TXT", "dos\r\n"}}, spool());
  auto kept = [&](const char* name) {
    return occurrences(spooler->err(), (spool() / name).string() + " -> " +
                                           (documents / "list.csv").string() +
                                           ": no se imprimi\xC3\xB3; queda en la carpeta hasta que "
                                           "cambie\n");
  };
  EXPECT_TRUE(waitUntil([&] { return kept("BAD1.TXT") == 1 && kept("BAD2.TXT") == 1; }, 10s))
      << spooler->err();
  EXPECT_EQ(occurrences(spooler->err(), "folioprn: Error: "), 2u) << spooler->err();
  EXPECT_EQ(spooler->stop(SIGTERM), 0) << spooler->err();
}

// The signal comes while the report named by the case prints (the spooler has just opened
// it; it is large enough to take the better part of a second), or, for none, once the folder is
// empty. The reports before it are printed whole and gone; it and those after it stay
// untouched, and nothing of them reaches the output.
struct SignalCase {
  int signal;
  std::string during;  // id of the report being printed; empty: while idle
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << (c.signal == SIGTERM ? "SIGTERM" : "SIGINT") << " while "
       << (c.during.empty() ? "idle" : "printing " + c.during);
}

class SpoolerSignals : public SpoolerIntoPipe, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SpoolerSignals, EndCleanlyWithEveryReportPrintedWholeOrLeftInTheFolder) {
  const SignalCase& param = GetParam();
  auto spooler = start("/SPOOL/LOOK6");
  const std::vector<std::string> ids = {"A1", "B2", "C3", "D4", "E5"};
  std::map<std::string, Lines> reports;
  std::map<std::string, std::string> files;
  for (const std::string& id : ids) {
    reports[id] = reportLines(id, 1, id == param.during ? 1000000 : 2000);
    files[id + ".TXT"] = reportText(reports[id]);
  }
  dropAll(files, spool());
  testing::OpenWatch opens(spool());
  if (param.during.empty()) {
    ASSERT_TRUE(waitUntil([&] { return namesIn(spool()).empty(); }, 20s));
  } else {
    ASSERT_TRUE(opens.waitFor(param.during + ".TXT", 10s));
  }
  ASSERT_EQ(spooler->stop(param.signal), 0) << spooler->err();

  const Lines printed = printedLines(output.bytes());
  bool reached = param.during.empty();
  for (const std::string& id : ids) {
    reached = reached || id == param.during;
    const fs::path file = spool() / (id + ".TXT");
    const auto count = std::count_if(printed.begin(), printed.end(), [&](const std::string& line) {
      return line.starts_with(id + " line ");
    });
    if (param.during.empty() || !reached) {
      EXPECT_FALSE(fs::exists(file)) << id;
      EXPECT_EQ(static_cast<size_t>(count), reports[id].size()) << id << " not printed whole";
    } else {
      EXPECT_EQ(count, 0) << id << " printed in part";
      EXPECT_EQ(readFile(file), files[id + ".TXT"]) << id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, SpoolerSignals,
                         ::testing::Values(SignalCase{SIGTERM, "A1"}, SignalCase{SIGINT, "C3"},
                                           SignalCase{SIGTERM, ""}, SignalCase{SIGINT, ""}));

}  // namespace
}  // namespace folio::spool

namespace folio::spool {
namespace {

// As a service: each report its own document, named after it, and one line of each in the
// journal; without the setting every report writes the same document, as callers expect.
TEST_F(Spooler, NamesEachDocumentAfterItsReportWhenAsked) {
  const fs::path out = dir.file("informes");
  fs::create_directories(out);
  auto spooler = start("/SPOOL/LOOK6", {{"FOLIOPRN_SPOOL_DOCUMENT", (out / "{report}").string()}});
  dropAll({{"FACT01.TXT", reportText({"FACT01 line 1"})},
           {"fact.02.txt", reportText({"FACT02 line 1"})},
           {"a\\b.txt", reportText({"AB line 1"})}},
          spool());
  EXPECT_TRUE(waitUntil([&] { return namesIn(spool()).empty(); }, 10s)) << spooler->err();
  EXPECT_EQ(spooler->stop(SIGTERM), 0);
  EXPECT_EQ(namesIn(out), (std::set<std::string>{"FACT01.csv", "fact_02.csv", "a_b.csv"}));
  EXPECT_NE(readFile(out / "fact_02.csv").find("FACT02 line 1"), std::string::npos);
  EXPECT_TRUE(namesIn(documents).empty());
  const std::string err = spooler->err();
  EXPECT_NE(err.find("folioprn: " + (spool() / "FACT01.TXT").string() + " -> " +
                     (out / "FACT01.csv").string() + ": hecho; borrado\n"),
            std::string::npos)
      << err;
}

// A burst run in the spooler takes the BURST.INI of the spool folder before the one of its
// own folder, and keeps it there.
TEST_F(Spooler, BurstsEachReportByTheSettingsOfTheSpoolFolder) {
  const fs::path out = dir.file("informes");
  fs::create_directories(out);
  dir.write("BURST.INI", "[burst]\nkey=NOT THIS ONE ([0-9]+)\n");
  auto spooler = start("/SPOOL/LOOK6/BURST", {{"FOLIOPRN_SPOOL_DOCUMENT", (out / "x").string()}});
  dropAll({{"burst.ini", "[burst]\nkey=Factura ([0-9]+)\nname={report}-{key}\n"},
           {"FACT01.TXT", reportText({"Factura 7", "FACT01 line 1"}) + "\x0c" +
                              reportText({"Factura 8", "FACT01 line 2"})}},
          spool());
  EXPECT_TRUE(
      waitUntil([&] { return namesIn(spool()) == std::set<std::string>{"burst.ini"}; }, 10s))
      << spooler->err();
  EXPECT_EQ(spooler->stop(SIGTERM), 0);
  EXPECT_EQ(namesIn(out), (std::set<std::string>{"FACT01-7.csv", "FACT01-8.csv"}));
  EXPECT_NE(readFile(out / "FACT01-8.csv").find("FACT01 line 2"), std::string::npos);
  EXPECT_EQ(readFile(out / "FACT01-8.csv").find("FACT01 line 1"), std::string::npos);
  EXPECT_NE(spooler->err().find("folioprn: 2 documentos escritos en " + out.string() + "\n" +
                                "folioprn: " + (spool() / "FACT01.TXT").string() + " -> " +
                                out.string() + "/: hecho; borrado\n"),
            std::string::npos)
      << spooler->err();
}

// The shipped service's setting: a DOS program that reuses one spool file name gets one
// document per report, in a folder of the Documents folder made when missing, and the journal
// line names the document each report got.
TEST_F(Spooler, StampsKeepEveryDocumentOfAReusedReportName) {
  fs::create_directories(spool());
  auto spooler =
      start("/SPOOL/LOOK6", {{"FOLIOPRN_SPOOL_DOCUMENT", "{documents}/Folioprn/{report}-{stamp}"}});
  for (const char* text : {"primero", "segundo"}) {
    dir.write("root/LIST.TXT", reportText({text}));
    fs::rename(root() / "LIST.TXT", spool() / "LIST.TXT");
    ASSERT_TRUE(waitUntil([&] { return namesIn(spool()).empty(); }, 10s)) << spooler->err();
  }
  EXPECT_EQ(spooler->stop(SIGTERM), 0);
  const std::set<std::string> made = namesIn(documents / "Folioprn");
  ASSERT_EQ(made.size(), 2u) << spooler->err();
  std::string both;
  for (const std::string& name : made) {
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(LIST-\d{8}-\d{6}( \(2\))?\.csv)"))) << name;
    EXPECT_NE(spooler->err().find(" -> " + (documents / "Folioprn" / name).string() + ": hecho"),
              std::string::npos)
        << spooler->err();
    both += readFile(documents / "Folioprn" / name);
  }
  EXPECT_NE(both.find("primero"), std::string::npos);
  EXPECT_NE(both.find("segundo"), std::string::npos);
}

}  // namespace
}  // namespace folio::spool
