// A port that never takes the print file (a pipe nobody reads) keeps the job waiting, and only
// that: SIGTERM and SIGINT end it cleanly, in a normal run and in the spooler, the report stays
// and no print file is left in the temporary folder; a run killed outright leaves its print file,
// which the next start removes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "spool/spooler_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using spool::testing::OpenWatch;
using spool::testing::SpoolerProcess;
using spool::testing::waitUntil;

class PortWait : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp);
    fs::create_directories(dir.file("dtspool"));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  }
  spool::testing::Environment env() const {
    return {{"FOLIOPRN_HEADLESS", "1"},
            {"TMPDIR", tmp.string()},
            {"FOLIOPRN_ROOT", dir.path().string()},
            {"FOLIOPRN_PORT_LPT1", fifo.string()}};
  }
  // The print files in the temporary folder (Qt keeps a folder of its own there too).
  std::vector<fs::path> printFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(tmp))
      if (entry.path().extension() == ".prn") found.push_back(entry.path());
    return found;
  }
  std::unique_ptr<SpoolerProcess> start(std::vector<std::string> args) {
    return std::make_unique<SpoolerProcess>(std::move(args), env(), dir.path(),
                                            dir.file("err.txt"));
  }

  testing::TempDir dir;
  fs::path tmp = dir.file("tmp");
  fs::path fifo = dir.file("lpt1.fifo");  // nobody ever reads it
};

TEST_F(PortWait, ASignalEndsAJobWaitingForItsPort) {
  for (int signal : {SIGTERM, SIGINT}) {
    dir.write("LIST.TXT", "AB\r\n");
    OpenWatch opens(tmp);
    auto job = start({"LIST.TXT", "80", "/LOOK3/IMP[LPT1]/DEL"});
    ASSERT_TRUE(waitUntil([&] { return printFiles().size() == 1; }, 20s)) << job->err();
    ASSERT_TRUE(opens.waitForReopening(".prn", 20s)) << job->err();  // the copy to the pipe
    EXPECT_EQ(job->stop(signal, 10s), 128 + signal) << job->err();
    EXPECT_TRUE(fs::exists(dir.file("LIST.TXT")));  // /DEL never deletes what was not printed
    EXPECT_TRUE(printFiles().empty());
  }
}

TEST_F(PortWait, TheSpoolerEndsOnSigtermWhileItsPortWaits) {
  OpenWatch opens(tmp);
  auto spooler = start({"/SPOOL/LOOK3/IMP[LPT1]"});
  dir.write("dtspool/JOB1", "AB\r\n");
  ASSERT_TRUE(waitUntil([&] { return printFiles().size() == 1; }, 20s)) << spooler->err();
  ASSERT_TRUE(opens.waitForReopening(".prn", 20s)) << spooler->err();  // the copy to the pipe
  EXPECT_EQ(spooler->stop(SIGTERM, 10s), 0) << spooler->err();
  EXPECT_TRUE(fs::exists(dir.file("dtspool/JOB1")));  // printed by the next run
  EXPECT_TRUE(printFiles().empty());
}

TEST_F(PortWait, TheNextStartRemovesThePrintFileOfAKilledRun) {
  dir.write("LIST.TXT", "AB\r\n");
  auto killed = start({"LIST.TXT", "80", "/LOOK3/IMP[LPT1]"});
  ASSERT_TRUE(waitUntil([&] { return printFiles().size() == 1; }, 20s)) << killed->err();
  const fs::path left = printFiles().front();
  killed->stop(SIGKILL);
  ASSERT_TRUE(fs::exists(left));

  // The next run removes it, and keeps its own while it waits in turn.
  auto next = start({"LIST.TXT", "80", "/LOOK3/IMP[LPT1]"});
  ASSERT_TRUE(waitUntil([&] { return !fs::exists(left) && printFiles().size() == 1; }, 20s))
      << next->err();
  EXPECT_EQ(next->stop(SIGTERM, 10s), 128 + SIGTERM);
  EXPECT_TRUE(printFiles().empty());
}

}  // namespace
}  // namespace folio::app
