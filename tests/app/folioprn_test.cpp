// The program as a DOS application's batch file runs it: arguments, exit status, stderr, and
// what reaches the printer port.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/private_cupsd.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

using testing::ProgramResult;
using testing::readFile;

class Program : public ::testing::Test {
 protected:
  ProgramResult folioprn(std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> env = {}) {
    env.emplace_back("FOLIOPRN_HEADLESS", "1");
    env.emplace_back("XDG_DOCUMENTS_DIR", (dir.path() / "docs").string());
    return testing::runProgram(
        {FOLIOPRN_BINARY, std::move(args), std::move(env), dir.path().string()});
  }
  testing::TempDir dir;
};

TEST_F(Program, WithoutArgumentsShowsTheUsageBox) {
  auto result = folioprn({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "folioprn: Ductor NG Spooler V1.9: La sintaxis es: Folioprn <archivo a listar> "
            "<80,96,120,140,160 o 180> <PRE/SEL/VER/APA/GRA/MUL/NOANSI/MAR/DEL/LOOKx/SPOOL/"
            "PAPERSIZE/IMP/NOFIXED/NOVER/BIN/TNR/BCM/BAR/EMAIL>\n");
}

// The menu entry's command line asks in a window; without a screen there is nobody to ask.
TEST_F(Program, ChoosingAReportNeedsAScreen) {
  auto result = folioprn({"--elegir"});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.err,
            "folioprn: Folioprn V" FOLIOPRN_VERSION ": --elegir necesita una pantalla\n");
}

TEST_F(Program, RefusesAMissingOrWrongWidth) {
  auto missing = folioprn({"REPORT.TXT"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "folioprn: Folioprn V1.9: Falto el parametro de numero de caracteres por linea.\n");
  for (const char* width : {"8", "100", ""}) {
    auto wrong = folioprn({"REPORT.TXT", width, "/LOOK3"});
    EXPECT_EQ(wrong.status, 1) << width;
    EXPECT_EQ(wrong.err,
              "folioprn: Folioprn V1.9: El numero de caracteres por linea solo puede "
              "ser 80,96,120,140,160 O 180\n");
  }
}

// A typo is said once, and the job still runs as the options it holds say.
TEST_F(Program, SaysTheOptionTextItDoesNotKnowAndRunsTheJob) {
  dir.write("R.TXT", "x\r\n");
  auto result = folioprn({"r.txt", "80", "/look6/LOOKZ/MAR05/XYZ/IMP[A/B]"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "folioprn: Folioprn V1.9: opci\xC3\xB3n desconocida: LOOKZ/XYZ\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "docs" / "list.csv"));
  EXPECT_EQ(folioprn({"r.txt", "80", "/LOOK6/SEL/VER/NOVER/DEL"}).err, "");
}

// The system's reason is Spanish too, whatever locales the machine has (the tests run in C).
TEST_F(Program, TheSystemsReasonIsSpanish) {
  dir.write("R.TXT", "x\r\n");
  auto result = folioprn({"r.txt", "80", "/LOOK8", (dir.path() / "nowhere" / "doc").string()},
                         {{"LC_ALL", "C"}});
  EXPECT_EQ(result.status, 4) << result.err;
  EXPECT_NE(result.err.find("(no existe el archivo o la carpeta)"), std::string::npos)
      << result.err;
}

TEST_F(Program, SaysWhichReportIsMissing) {
  auto result = folioprn({"nothere.txt", "80", "/LOOK3"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "folioprn: Folioprn V1.9: Archivo NOTHERE.TXT no encontrado\n");
}

TEST_F(Program, AnOutputThisBuildLacksIsAJobThatCannotStart) {
  dir.write("R.TXT", "x\r\n");
  auto result = folioprn({"r.txt", "80", "/LOOK2/DEL"});
  EXPECT_EQ(result.status, 3);
  // Why, in one line: the output this build lacks, or the printer it has none of.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("R.TXT")));
}

TEST_F(Program, TheReportNameAsGivenWinsOverItsUpperCase) {
  dir.write("r.txt", "lower\r\n");
  dir.write("R.TXT", "UPPER\r\n");
  auto result = folioprn({"r.txt", "80", "/LOOK6/DEL"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFile(dir.path() / "docs" / "list.csv"), "\r\nlower\r\n\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("r.txt")));
  EXPECT_EQ(readFile(dir.file("R.TXT")), "UPPER\r\n");
  // Without a file of that exact name the upper-cased one is matched, as before.
  auto other = folioprn({"R.txt", "80", "/LOOK6"});
  ASSERT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(readFile(dir.path() / "docs" / "list.csv"), "\r\nUPPER\r\n\r\n");
}

TEST_F(Program, PrintsTheReportToAFilePortByThePlacementRule) {
  dir.write("list.txt",
            "AB\r\n\x13"
            "CD\r\n\x13\x0c"
            "E\r\n");
  auto port = dir.file("lpt1.prn");
  auto result = folioprn({"list.txt", "80", "/look3/imp[lpt1]/mar02/del"},
                         {{"FOLIOPRN_PORT_LPT1", port.string()}});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFile(port),
            "\x12\r"          // normal pitch, back to the margin
            "\r\n  AB"        // row 1 at column 2
            "\r\n  CD\r  CD"  // row 2, bold by overstrike
            "\r\n  "          // the empty line before the form feed
            "\x0c\r"          // page eject
            "\r\n  E"
            "\r\n  "
            "\x0c\r");
  EXPECT_FALSE(std::filesystem::exists(dir.file("list.txt")));  // /DEL after a good job
}

TEST_F(Program, SendsTheSamePrintFileRawThroughCups) {
  testing::SocketPrinter printer;
  testing::PrivateCupsd cupsd;
  cupsd.addQueue("Epson_LX300", printer.deviceUri());
  dir.write("list.txt",
            "AB\r\n\x13"
            "CD\r\n\x13\x0c"
            "E\r\n");
  auto result = folioprn({"list.txt", "80", "/LOOKA/IMP[EPSON_LX300]/MAR02"},
                         {{"CUPS_SERVER", cupsd.socketPath()}});
  ASSERT_EQ(result.status, 0) << result.err;
  auto job = printer.nextJob();
  ASSERT_TRUE(job.has_value()) << cupsd.errorLog();
  EXPECT_EQ(*job, "\x12\r\r\n  AB\r\n  CD\r  CD\r\n  \x0c\r\r\n  E\r\n  \x0c\r");
}

TEST_F(Program, AnUnknownRawQueueIsAJobWithoutAPrinter) {
  testing::PrivateCupsd cupsd;
  dir.write("list.txt", "AB\r\n");
  auto result = folioprn({"list.txt", "80", "/LOOKA/IMP[NO_SUCH_QUEUE]/DEL"},
                         {{"CUPS_SERVER", cupsd.socketPath()}});
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_NE(result.err.find("OpenPrinter()"), std::string::npos) << result.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("list.txt")));
}

TEST_F(Program, ANamedPortIsUsedWithoutAskingEvenWhenSelectionIsOn) {
  dir.write("list.txt", "AB\r\n");
  auto port = dir.file("lpt1.prn");
  auto result =
      folioprn({"list.txt", "80", "/SEL/LOOK3/IMP[LPT1]"}, {{"FOLIOPRN_PORT_LPT1", port.string()}});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");  // no dialog took a default answer
  EXPECT_EQ(readFile(port), "\x12\r\r\nAB\r\n\x0c\r");
}

TEST_F(Program, ADocumentToMailIsMadeAndTheCallerHearsItWasNotSent) {
  dir.write("list.txt", "AB\r\n");
  auto result = folioprn({"list.txt", "80", "/LOOK6/EMAIL/DEL"});  // and no maildat2.txt
  EXPECT_EQ(result.status, 5) << result.err;
  EXPECT_NE(result.err.find("correo no enviado (maildat2.txt)"), std::string::npos) << result.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "docs" / "list.csv"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("list.txt")));  // the document holds it
}

TEST_F(Program, KeepsTheReportWhenThePortRefusesTheData) {
  dir.write("list.txt", "AB\r\n");
  auto result = folioprn({"list.txt", "80", "/LOOK3/IMP[LPT2]/DEL"},
                         {{"FOLIOPRN_PORT_LPT2", (dir.path() / "no" / "such" / "dir").string()}});
  EXPECT_EQ(result.status, 4) << result.err;
  EXPECT_FALSE(result.err.empty());
  EXPECT_TRUE(std::filesystem::exists(dir.file("list.txt")));

  auto full = folioprn({"list.txt", "80", "/LOOK3/IMP[LPT2]/DEL"},
                       {{"FOLIOPRN_PORT_LPT2", "/dev/full"}});  // opens, refuses every byte
  EXPECT_EQ(full.status, 4) << full.err;
  EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("list.txt")));
}

// fontconfig says on stdout when it reads its setup (FC_DEBUG 1024). A run that never draws
// text has no use for it, and reading it is a large part of a short job's time.
TEST_F(Program, AHeadlessFileJobNeverReadsTheFontSetup) {
  const std::vector<std::pair<std::string, std::string>> tracing{{"FC_DEBUG", "1024"}};
  auto control = testing::runProgram({"/usr/bin/fc-match", {"Courier New"}, tracing, ""});
  ASSERT_NE(control.out.find("Loading config file"), std::string::npos) << control.out;

  dir.write("R.TXT", "FACTURA 1\r\n");
  std::filesystem::create_directories(dir.path() / "docs");
  for (const char* output : {"/LOOK8", "/LOOK3/IMP[LPT1]", "/LOOK6"}) {
    auto job = folioprn({"R.TXT", "80", output},
                        {tracing[0], {"FOLIOPRN_PORT_LPT1", dir.file("lpt1.prn").string()}});
    EXPECT_EQ(job.status, 0) << output << ": " << job.err;
    EXPECT_EQ(job.out.find("Loading config file"), std::string::npos) << output;
  }
}

// A print file that a killed run left goes when a later run makes a print file of its own; a
// job that makes none (a document, or a port that is a file) does not read the temporary folder.
TEST_F(Program, AbandonedPrintFilesGoWithTheNextRunThatMakesOne) {
  dir.write("R.TXT", "FACTURA 1\r\n");
  std::filesystem::create_directories(dir.path() / "tmp");
  const auto abandoned = dir.write("tmp/T4242.prn", "\x12RESTO\x0c");
  const std::pair<std::string, std::string> tmp{"TMPDIR", dir.file("tmp").string()};

  for (const char* output : {"/LOOK8", "/LOOK3/IMP[LPT1]"}) {
    auto job = folioprn({"R.TXT", "80", output},
                        {tmp, {"FOLIOPRN_PORT_LPT1", dir.file("lpt1.prn").string()}});
    EXPECT_EQ(job.status, 0) << output << ": " << job.err;
  }
  EXPECT_TRUE(std::filesystem::exists(abandoned));

  auto device =
      folioprn({"R.TXT", "80", "/LOOK3/IMP[LPT1]"}, {tmp, {"FOLIOPRN_PORT_LPT1", "/dev/null"}});
  EXPECT_EQ(device.status, 0) << device.err;
  EXPECT_FALSE(std::filesystem::exists(abandoned));
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));  // nor is its own left behind
}

TEST_F(Program, ArgumentsWithBlanksAndOddBytesArriveWhole) {
  dir.write("my report \xC3\xB1.txt", "x\r\n");
  auto port = dir.file("out.prn");
  auto result = folioprn({"my report \xC3\xB1.txt", "80", "/LOOK3/IMP[LPT1]", "  "},
                         {{"FOLIOPRN_PORT_LPT1", port.string()}});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(readFile(port).find('x'), std::string::npos);
}

}  // namespace
}  // namespace folio::app

namespace folio::app {
namespace {

// Whatever a report holds, the program answers and loses nothing.
class BadInput : public Program {
 protected:
  std::string printed(std::string_view report) {
    dir.write("BAD.TXT", report);
    auto port = dir.file("bad.prn");
    std::filesystem::remove(port);
    auto result =
        folioprn({"bad.txt", "80", "/LOOK3/IMP[LPT1]"}, {{"FOLIOPRN_PORT_LPT1", port.string()}});
    EXPECT_EQ(result.status, 0) << result.err;
    return readFile(port);
  }
};

TEST_F(BadInput, GarbageNulFirstAndNoLineEnds) {
  std::string garbage;
  unsigned state = 12345;
  for (int i = 0; i < 200000; ++i)
    garbage += static_cast<char>((state = state * 1103515245 + 12345) >> 16);
  EXPECT_FALSE(printed(garbage).empty());
  EXPECT_EQ(printed(std::string("\0ABC\r\n", 6)), "\x12\r\r\n\x0c\r");
  EXPECT_EQ(printed("ONE LONG LINE\nWITHOUT CR"), "\x12\r\r\n\r\nONE LONG LINEWITHOUT CR\x0c\r");
}

TEST_F(BadInput, ASingleHugeLine) {
  std::string line(50 << 20, 'x');
  auto out = printed(line);
  EXPECT_EQ(out.size(), line.size() + 6);
}

TEST_F(BadInput, EmptyOptionStringAndUnknownPort) {
  dir.write("R.TXT", "x\r\n");
  // The default output with no scheduler to ask, so no printer: the job cannot start.
  const std::pair<std::string, std::string> noCups{"CUPS_SERVER", dir.file("no-cups").string()};
  auto empty = folioprn({"r.txt", "80", ""}, {noCups});
  EXPECT_EQ(empty.status, 3) << empty.err;
  auto two = folioprn({"r.txt", "80"}, {noCups});
  EXPECT_EQ(two.status, 3) << two.err;
  auto badPort = folioprn({"r.txt", "80", "/LOOK3/IMP[COM1:]"});
  EXPECT_EQ(badPort.status, 3);
  EXPECT_NE(badPort.err.find("El puerto no es v\xC3\xA1lido !!!"), std::string::npos)
      << badPort.err;
  auto emptyPort = folioprn({"r.txt", "80", "/LOOK3/IMP[]"});
  EXPECT_EQ(emptyPort.status, 3);
}

}  // namespace
}  // namespace folio::app
