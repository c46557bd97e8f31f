// A report through standard input, as a DOS emulator's printer pipe or the CUPS backend gives
// it: printed as a report file would be, and nothing of it left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "pdf/pdf_peers.h"
#include "platform/child_setup.h"
#include "support/child_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;

class StdinReport : public ::testing::Test {
 protected:
  testing::ProgramResult folioprn(std::vector<std::string> args, std::string input) {
    testing::ProgramRun run{FOLIOPRN_BINARY, std::move(args),
                            {{"FOLIOPRN_HEADLESS", "1"}, {"TMPDIR", tmp.path().string()}},
                            dir.path().string()};
    run.input = std::move(input);
    return testing::runProgram(run);
  }
  testing::TempDir dir;
  testing::TempDir tmp;
};

TEST_F(StdinReport, IsPrintedWholeAndItsTemporaryFileRemoved) {
  // Larger than any pipe buffer, so the whole of it must be read before the job starts.
  std::string report = "\x0E" "LISTADO DE STOCK\r\n";
  for (int line = 1; line <= 6000; ++line)
    report += "ART\xD6" "CULO " + std::to_string(line) + (line % 60 ? "\r\n" : "\r\n\x0C");
  auto result = folioprn({"-", "80", "/LOOK8/DEL", (dir.path() / "stock").string()}, report);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const fs::path pdf = dir.file("stock.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = testing::pdfText(pdf);
  EXPECT_NE(text.find("LISTADO DE STOCK"), std::string::npos);
  EXPECT_NE(text.find("ART\u00cdCULO 6000"), std::string::npos);
  // Qt keeps a runtime folder there without a desktop session; the report leaves nothing.
  for (const auto& entry : fs::directory_iterator(tmp.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("folioprn")) << entry.path();
}

TEST_F(StdinReport, WithoutWidthOrTemporaryFolderSaysSoAndPrintsNothing) {
  auto refused = folioprn({"-"}, "x\r\n");
  EXPECT_EQ(refused.status, 1);

  auto result = testing::runProgram({FOLIOPRN_BINARY,
                                     {"-", "80", "/LOOK8", (dir.path() / "x").string()},
                                     {{"FOLIOPRN_HEADLESS", "1"}, {"TMPDIR", "/nonexistent"}}});
  EXPECT_EQ(result.status, 4);
  EXPECT_NE(result.err.find("no se pudo crear el archivo temporal del informe en /nonexistent"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(dir.file("x.pdf")));
}

// The copies of standard input in the temporary folder.
std::vector<fs::path> stdinCopies(const fs::path& folder) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("folioprn-stdin")) copies.push_back(entry);
  return copies;
}

TEST_F(StdinReport, OnlyTheReportIsReadNotWhatFollowsItsEndNorMoreThanTheBound) {
  // /dev/zero ends the report at its first byte: an empty report, at once.
  auto zero = testing::runProgram({"/bin/sh",
                                   {"-c", "exec \"$0\" - 80 /LOOK6 \"$1\" </dev/zero",
                                    FOLIOPRN_BINARY, (dir.path() / "z").string()},
                                   {{"FOLIOPRN_HEADLESS", "1"}, {"TMPDIR", tmp.path().string()}},
                                   dir.path().string()});
  EXPECT_EQ(zero.status, 0) << zero.err;
  // The CSV of an empty report: engine row 0, the row 1 of its last line, both empty.
  EXPECT_EQ(testing::readFile(dir.file("z.csv")), "\r\n\r\n");
  EXPECT_TRUE(stdinCopies(tmp.path()).empty());

  const std::string report = "0123456789";
  struct Case {
    const char* limit;
    int status;
    const char* said;  // on stderr
  };
  for (const auto& c : {Case{"10", 0, ""}, Case{"9", 4, "pasa de 9 bytes (FOLIOPRN_STDIN_LIMIT)"},
                        Case{"diez", 0, "FOLIOPRN_STDIN_LIMIT=diez no es un n"}}) {
    SCOPED_TRACE(c.limit);
    testing::ProgramRun run{FOLIOPRN_BINARY,
                            {"-", "80", "/LOOK6", (dir.path() / "bound").string()},
                            {{"FOLIOPRN_HEADLESS", "1"},
                             {"TMPDIR", tmp.path().string()},
                             {"FOLIOPRN_STDIN_LIMIT", c.limit}},
                            dir.path().string()};
    run.input = report + std::string(1, '\0') + "after the end";
    auto result = testing::runProgram(run);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_EQ(fs::exists(dir.file("bound.csv")), c.status == 0);
    if (c.status == 0) {
      EXPECT_EQ(testing::readFile(dir.file("bound.csv")), "\r\n" + report + "\r\n");
    }
    fs::remove(dir.file("bound.csv"));
    EXPECT_TRUE(stdinCopies(tmp.path()).empty());
  }
}

// A job whose standard input is still open: its writer holds the write end.
struct OpenStdinJob {
  pid_t pid = -1;
  int writer = -1;
  fs::path copy;  // its copy of standard input
};

OpenStdinJob startOpenStdinJob(const fs::path& folder, const fs::path& tmp) {
  const std::vector<fs::path> before = stdinCopies(tmp);
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  std::vector<std::string> env =
      testing::environmentWith({{"FOLIOPRN_HEADLESS", "1"}, {"TMPDIR", tmp.string()}});
  std::vector<char*> envp = platform::pointersTo(env);
  const std::string name = (folder / "open").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(ends[0], 0);
    ::close(ends[1]);
    const char* argv[] = {FOLIOPRN_BINARY, "-", "80", "/LOOK6", name.c_str(), nullptr};
    ::execve(argv[0], const_cast<char**>(argv), envp.data());
    ::_exit(127);
  }
  ::close(ends[0]);
  EXPECT_EQ(::write(ends[1], "LINEA\r\n", 7), 7);
  OpenStdinJob job{pid, ends[1], {}};
  // The copy exists once the run has begun to read.
  for (int i = 0; i < 500 && job.copy.empty(); ++i) {
    for (const fs::path& copy : stdinCopies(tmp))
      if (std::find(before.begin(), before.end(), copy) == before.end()) job.copy = copy;
    if (job.copy.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(job.copy.empty());
  return job;
}

TEST_F(StdinReport, ASignalWhileTheReportIsStillComingEndsTheJobAndRemovesTheCopy) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const OpenStdinJob job = startOpenStdinJob(dir.path(), tmp.path());
    ::kill(job.pid, signal);
    EXPECT_EQ(testing::waitForExit(job.pid, std::chrono::seconds(30)), 128 + signal);
    ::close(job.writer);
    EXPECT_TRUE(stdinCopies(tmp.path()).empty());
    EXPECT_FALSE(fs::exists(dir.file("open.csv")));
  }
}

// A run killed outright cannot remove its copy: the next stdin job does, and leaves alone the
// copy of a run that still holds it.
TEST_F(StdinReport, TheCopyOfARunKilledOutrightIsRemovedByTheNextOne) {
  const OpenStdinJob killed = startOpenStdinJob(dir.path(), tmp.path());
  const fs::path left = killed.copy;
  ::kill(killed.pid, SIGKILL);
  EXPECT_EQ(testing::waitForExit(killed.pid, std::chrono::seconds(30)), 128 + SIGKILL);
  ::close(killed.writer);
  ASSERT_TRUE(fs::exists(left));

  fs::rename(left, tmp.file("folioprn-stdin1.txt"));  // a number of its own, whatever it drew
  const OpenStdinJob running = startOpenStdinJob(dir.path(), tmp.path());
  EXPECT_FALSE(fs::exists(tmp.file("folioprn-stdin1.txt")));
  ASSERT_EQ(stdinCopies(tmp.path()), std::vector<fs::path>{running.copy});

  auto next = folioprn({"-", "80", "/LOOK6", (dir.path() / "next").string()}, "X\r\n");
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_TRUE(fs::exists(running.copy));  // its owner still holds it
  ::close(running.writer);
  EXPECT_EQ(testing::waitForExit(running.pid, std::chrono::seconds(30)), 0);
  EXPECT_TRUE(stdinCopies(tmp.path()).empty());
}

}  // namespace
}  // namespace folio::app
