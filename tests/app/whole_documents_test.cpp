// A document appears whole or not at all: jobs that write one name at once leave one of their
// documents whole, and a job killed while it writes leaves no document, and the earlier one.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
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

// What strace saw of one file's making: whether the descriptor of the file that took the name
// `document` was flushed to the disk (fdatasync or fsync) before that rename.
struct Making {
  bool renamed = false;
  bool syncedFirst = false;
};

Making makingOf(const std::string& trace, const std::string& document) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::regex renamed("rename(?:at2?)?\\(.*\"([^\"]+)\", .*\"" + document + "\"");
  for (std::size_t at = lines.size(); at-- > 0;) {
    std::smatch rename;
    if (!std::regex_search(lines[at], rename, renamed)) continue;
    const std::string made = rename[1];
    // The descriptor the file was made on: linked from /proc/self/fd/N, or opened as N.
    const std::regex linked("linkat\\(AT_FDCWD, \"/proc/self/fd/(\\d+)\", AT_FDCWD, \"" + made +
                            "\"");
    const std::regex opened("openat\\(AT_FDCWD, \"" + made + "\", .*O_CREAT.*\\) = (\\d+)");
    for (std::size_t before = at; before-- > 0;) {
      std::smatch fd;
      if (!std::regex_search(lines[before], fd, linked) &&
          !std::regex_search(lines[before], fd, opened))
        continue;
      const std::regex synced("f(?:data)?sync\\(" + fd[1].str() + "\\) += 0");
      for (std::size_t sync = 0; sync < at; ++sync)
        if (std::regex_search(lines[sync], synced)) return {true, true};
      return {true, false};
    }
    return {true, false};
  }
  return {};
}

// A document is on the disk before it takes its name: a crash just after leaves the new
// document whole, never a name over blocks that were not written.
TEST_F(WholeDocuments, EveryFileOutputIsOnTheDiskBeforeItTakesItsName) {
  dir.write("R.TXT", "LINEA UNO\r\n\x0cLINEA DOS\r\n");
  for (const std::string output : {"/LOOK8", "/LOOK5", "/LOOK6", "/LOOK4", "/LOOK7", "/LOOKB"}) {
    SCOPED_TRACE(output);
    const fs::path trace = dir.file("strace.log");
    testing::ProgramRun run{"/usr/bin/strace",
                            {"-f", "-qq", "-o", trace.string(), "-e",
                             "trace=openat,linkat,rename,renameat,renameat2,fdatasync,fsync",
                             FOLIOPRN_BINARY, "R.TXT", "80", output, "doc"},
                            env(),
                            dir.path().string()};
    // The leak checker cannot run under ptrace; in the sanitizer build it would end the run.
    run.env.push_back(testing::withoutLeakCheck());
    const auto result = testing::runProgram(run);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string document;
    for (const auto& name : names())
      if (name.starts_with("doc.")) document = (docs / name).string();
    ASSERT_FALSE(document.empty());
    const Making making = makingOf(readFile(trace), document);
    EXPECT_TRUE(making.renamed) << readFile(trace);
    EXPECT_TRUE(making.syncedFirst) << readFile(trace);
    fs::remove(document);
  }
}

}  // namespace
}  // namespace folio::app
