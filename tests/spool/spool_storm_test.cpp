// A storm on the spooler: thousands of reports dropped into the spool folder, most renamed in
// whole and some written slowly in place, while the spooler is killed outright (SIGKILL) and
// started again over and over. Every report must reach the printer whole at least once, none
// may be deleted unprinted, and no print may be torn: the printer never receives part of a
// report as if it were all of it. Only a print cut off by a kill may stop short, and only one
// per kill.
//
// FOLIOPRN_STORM_REPORTS sets the number of reports: 10000 is the long run (about a minute on
// a fast machine), the default of 2000 keeps the suite within a few seconds more.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "spooler_process.h"
#include "support/temp_dir.h"

namespace folio::spool {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PipeRecorder;
using testing::reportText;
using testing::SpoolerProcess;
using testing::waitUntil;

constexpr int kDefaultReports = 2000;
constexpr int kWriters = 4;
constexpr int kSlowEvery = 10;  // every tenth report is written in place, in pieces

int reportCount() {
  const char* setting = std::getenv("FOLIOPRN_STORM_REPORTS");
  return setting && std::atoi(setting) > 0 ? std::atoi(setting) : kDefaultReports;
}

// Report n: one page of lines that each say which report and which line they are.
std::vector<std::string> reportLines(int n) {
  std::vector<std::string> lines;
  for (int line = 1; line <= 5 + n % 31; ++line)
    lines.push_back("R" + std::to_string(n) + " line " + std::to_string(line));
  return lines;
}

// One print as the port received it: the print file of one report, from the byte that sets
// normal print (the first of every print file here) to the form feed that ends its page.
struct Print {
  std::vector<std::string> lines;
  bool ended = false;  // reached its final form feed: the spooler sent the whole print file
};

std::vector<Print> printsIn(std::string_view bytes) {
  std::vector<Print> prints;
  for (std::size_t start = bytes.find('\x12'); start != std::string_view::npos;) {
    const std::size_t next = bytes.find('\x12', start + 1);
    const std::string_view one = bytes.substr(start, next - start);
    Print print;
    print.ended = one.ends_with("\x0c\r");
    for (std::size_t at = 0; at < one.size();) {
      const std::size_t end = std::min(one.find_first_of("\r\n\x0c", at), one.size());
      if (one[at] == 'R') print.lines.emplace_back(one.substr(at, end - at));
      at = end + 1;
    }
    prints.push_back(std::move(print));
    start = next;
  }
  return prints;
}

int reportOf(const std::string& line) { return std::atoi(line.c_str() + 1); }

class SpoolStorm : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"root/dtspool", "root/stage", "tmp"})
      fs::create_directories(dir.file(folder));
  }
  std::unique_ptr<SpoolerProcess> start() {
    const testing::Environment env = {{"FOLIOPRN_HEADLESS", "1"},
                                      {"FOLIOPRN_ROOT", dir.file("root").string()},
                                      {"TMPDIR", dir.file("tmp").string()},
                                      {"FOLIOPRN_PORT_LPT1", dir.file("lpt1").string()}};
    return std::make_unique<SpoolerProcess>(std::vector<std::string>{"/SPOOL/LOOK3/IMP[LPT1]"}, env,
                                            dir.path(), dir.file("stderr.txt"));
  }

  // Writer w drops reports w, w + kWriters, ...: renamed in whole, or every kSlowEvery-th
  // written in place in three pieces with pauses between them.
  void write(int writer, int reports) {
    std::minstd_rand random(writer + 1);
    for (int n = writer; n < reports; n += kWriters) {
      const std::string name = "R" + std::to_string(n) + ".TXT";
      const std::string text = reportText(reportLines(n));
      if (n % kSlowEvery != 0) {
        dir.write("root/stage/" + name, text);
        fs::rename(dir.file("root/stage/" + name), dir.file("root/dtspool/" + name));
        continue;
      }
      std::ofstream slow(dir.file("root/dtspool/" + name), std::ios::binary);
      for (std::size_t piece = 0; piece < 3; ++piece) {
        const std::size_t from = piece * text.size() / 3, to = (piece + 1) * text.size() / 3;
        slow << text.substr(from, to - from) << std::flush;
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + random() % 40));
      }
    }
  }

  folio::testing::TempDir dir;
};

TEST_F(SpoolStorm, EveryReportPrintsWholeThroughKillsAndRestarts) {
  const int reports = reportCount();
  PipeRecorder printer(dir.file("lpt1"));
  auto spooler = start();
  std::atomic<bool> writing{true};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) writers.emplace_back([&, w] { write(w, reports); });
  std::thread done([&] {
    for (auto& writer : writers) writer.join();
    writing = false;
  });

  // Killed outright every so often while reports arrive, and started again at once.
  std::minstd_rand random(7);
  int kills = 0;
  while (writing) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 400));
    spooler->stop(SIGKILL);
    ++kills;
    spooler = start();
  }
  done.join();
  const bool emptied = waitUntil([&] { return fs::is_empty(dir.file("root/dtspool")); }, 120s);
  EXPECT_EQ(spooler->stop(SIGTERM, 20s), 0) << spooler->err();
  ASSERT_TRUE(emptied) << "reports left in the spool folder";

  std::map<int, int> wholePrints;
  int cut = 0;
  for (const Print& print : printsIn(printer.bytes())) {
    ASSERT_FALSE(print.lines.empty());
    const int n = reportOf(print.lines.front());
    const std::vector<std::string> expected = reportLines(n);
    if (print.ended) {
      // Sent whole: then it is the whole report, never a part of one still being written.
      EXPECT_EQ(print.lines, expected) << "report " << n << " torn";
      ++wholePrints[n];
    } else {
      ++cut;
      const std::vector<std::string> prefix(
          expected.begin(), expected.begin() + std::min(expected.size(), print.lines.size()));
      EXPECT_EQ(print.lines, prefix) << "report " << n << " mixed";
    }
  }
  EXPECT_LE(cut, kills);
  for (int n = 0; n < reports; ++n) EXPECT_GE(wholePrints[n], 1) << "report " << n << " lost";
  for (const auto& entry : fs::directory_iterator(dir.file("tmp")))
    EXPECT_NE(entry.path().extension(), ".prn") << entry.path();
  std::cout << reports << " reports, " << kills << " kills, " << cut << " prints cut by one, "
            << printsIn(printer.bytes()).size() << " prints\n";
}

}  // namespace
}  // namespace folio::spool
