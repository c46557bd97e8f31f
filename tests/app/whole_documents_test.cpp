// A document appears whole or not at all: jobs that write one name at once leave one of their
// documents whole, and a job killed while it writes leaves no document, and the earlier one.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pdf/pdf_peers.h"
#include "spool/spooler_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using folio::testing::readFile;

class WholeDocuments : public ::testing::Test {
 protected:
  std::vector<std::pair<std::string, std::string>> env() const {
    return {{"FOLIOPRN_HEADLESS", "1"}, {"XDG_DOCUMENTS_DIR", docs.string()}};
  }
  // Report `job`: `pages` pages whose every line names the job.
  fs::path report(int job, int pages) const {
    std::string text;
    for (int page = 0; page < pages; ++page) {
      for (int line = 0; line < 60; ++line) text += "JOB" + std::to_string(job) + " LINE\r\n";
      text += "\x0c";
    }
    return dir.write("R" + std::to_string(job) + ".TXT", text);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(docs))
      found.push_back(entry.path().filename().string());
    return found;
  }

  testing::TempDir dir;
  fs::path docs = dir.file("docs");
};

TEST_F(WholeDocuments, TwentyJobsOnOneNameLeaveOneWholePdf) {
  fs::create_directories(docs);
  constexpr int kJobs = 20;
  // Documents of a few hundred KiB, written in many pieces that could interleave.
  const auto pagesOf = [](int job) { return 40 + job % 4 * 5; };
  for (int job = 0; job < kJobs; ++job) report(job, pagesOf(job));
  for (int round = 0; round < 3; ++round) {
    std::vector<std::thread> jobs;
    std::vector<int> status(kJobs, -1);
    for (int job = 0; job < kJobs; ++job)
      jobs.emplace_back([&, job] {
        status[job] =
            testing::runProgram({FOLIOPRN_BINARY,
                                 {"R" + std::to_string(job) + ".TXT", "80", "/LOOK8", "same"},
                                 env(),
                                 dir.path().string()})
                .status;
      });
    for (auto& job : jobs) job.join();
    for (int job = 0; job < kJobs; ++job) EXPECT_EQ(status[job], 0) << job;

    ASSERT_EQ(names(), std::vector<std::string>{"same.pdf"});
    const fs::path pdf = docs / "same.pdf";
    testing::expectQpdfClean(pdf);
    // One job's document, all of it: its pages, and no line of another job.
    const std::string text = testing::pdfText(pdf);
    const std::size_t mark = text.find("JOB");
    ASSERT_NE(mark, std::string::npos);
    const int job = std::stoi(text.substr(mark + 3));
    const std::string line = "JOB" + std::to_string(job) + " LINE";
    std::size_t lines = 0;
    for (std::size_t at = text.find("JOB"); at != std::string::npos;
         at = text.find("JOB", at + 1)) {
      EXPECT_EQ(text.compare(at, line.size() + 1, line + "\n"), 0) << "round " << round;
      ++lines;
    }
    EXPECT_EQ(lines, 60u * pagesOf(job)) << "round " << round;
  }
}

// True once the program has an output file open in `folder` (a file being made has no name
// there yet, so its descriptor is the only sign of it).
bool writingIn(pid_t pid, const fs::path& folder) {
  std::error_code error;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::string target = fs::read_symlink(fd.path(), error).string();
    if (target.starts_with(folder.string() + "/")) return true;
  }
  return false;
}

TEST_F(WholeDocuments, AJobKilledWhileWritingLeavesTheEarlierDocument) {
  dir.write("docs/big.pdf", "the earlier document");
  report(1, 20000);
  spool::testing::SpoolerProcess job({"R1.TXT", "80", "/LOOK8", "big"}, env(), dir.path(),
                                     dir.file("err.txt"));
  ASSERT_TRUE(spool::testing::waitUntil([&] { return writingIn(job.pid(), docs); }, 20s))
      << job.err();
  job.stop(SIGKILL);
  EXPECT_EQ(names(), std::vector<std::string>{"big.pdf"});
  EXPECT_EQ(readFile(docs / "big.pdf"), "the earlier document");
}

}  // namespace
}  // namespace folio::app
