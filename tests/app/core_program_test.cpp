// The core program and the desktop program: a job that shows nothing and draws no page with Qt
// runs without loading Qt or CUPS at all; one that needs them is handed to the desktop program,
// and says so clearly when that program is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string_view>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;

// Libraries a file or port job has no use for, as the dynamic loader names them: Qt, CUPS,
// mail, the pictures and the workbook, fonts, the office's UNO runtime, and PCRE2, which only
// a burst run matches with.
constexpr std::string_view kNeedless[] = {"libQt6",        "libcups", "libcurl",
                                          "libtiff",       "libpng",  "libxlsxwriter",
                                          "libfontconfig", "libuno_", "libpcre2"};

// Every library the dynamic loader opened, from its LD_DEBUG=files trace on stderr.
std::vector<std::string> librariesOpened(const std::string& trace) {
  std::vector<std::string> libraries;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("calling init: ");
    if (at != std::string::npos) libraries.push_back(line.substr(at + 14));
  }
  return libraries;
}

class CoreProgram : public ::testing::Test {
 protected:
  ProgramResult run(const std::string& program, std::vector<std::string> args,
                    const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    // The test's own settings come last, so they win.
    std::vector<std::pair<std::string, std::string>> env = {
        {"FOLIOPRN_HEADLESS", "1"},
        {"XDG_DOCUMENTS_DIR", dir.file("docs").string()},
        {"FOLIOPRN_PORT_LPT1", dir.file("lpt1.prn").string()}};
    env.insert(env.end(), extra.begin(), extra.end());
    return testing::runProgram({program, std::move(args), std::move(env), dir.path().string()});
  }
  void SetUp() override {
    dir.write("R.TXT", "FACTURA 1\r\n");
    fs::create_directories(dir.file("docs"));
  }
  testing::TempDir dir;
};

TEST_F(CoreProgram, AHeadlessFileOrPortJobLoadsNoNeedlessLibrary) {
  for (const char* output : {"/LOOK8", "/LOOK6", "/LOOK5", "/LOOK3/IMP[LPT1]"}) {
    auto job = run(FOLIOPRN_BINARY, {"R.TXT", "80", output}, {{"LD_DEBUG", "files"}});
    ASSERT_EQ(job.status, 0) << output << ": " << job.err;
    const auto libraries = librariesOpened(job.err);
    ASSERT_FALSE(libraries.empty()) << "no loader trace: " << job.err;
    for (const std::string& library : libraries)
      for (std::string_view needless : kNeedless)
        EXPECT_EQ(library.find(needless), std::string::npos) << output << " loaded " << library;
  }
}

TEST_F(CoreProgram, AJobThatNeedsQtLoadsItInTheDesktopProgram) {
  auto job = run(FOLIOPRN_BINARY, {"R.TXT", "80", "/LOOK2/PRE"}, {{"LD_DEBUG", "files"}});
  bool qt = false;
  for (const std::string& library : librariesOpened(job.err))
    qt = qt || library.find("libQt6Widgets") != std::string::npos;
  EXPECT_TRUE(qt) << job.err;
}

// With a screen every run is the desktop program's, whatever its output: its boxes are windows.
// Qt's offscreen platform stands in for the screen.
TEST_F(CoreProgram, WithAScreenEveryRunIsTheDesktopPrograms) {
  auto job = run(FOLIOPRN_BINARY, {"R.TXT", "80", "/LOOK8"},
                 {{"FOLIOPRN_HEADLESS", "0"},
                  {"DISPLAY", ":99"},
                  {"QT_QPA_PLATFORM", "offscreen"},
                  {"LD_DEBUG", "files"}});
  EXPECT_EQ(job.status, 0);
  EXPECT_TRUE(fs::exists(dir.file("docs/list.pdf")));
  bool qt = false;
  for (const std::string& library : librariesOpened(job.err))
    qt = qt || library.find("libQt6Widgets") != std::string::npos;
  EXPECT_TRUE(qt);
}

// A server may install the core program alone: what it can do still works, and a job that
// needs the desktop program cannot start, with a line that says which program is missing.
TEST_F(CoreProgram, WithoutTheDesktopProgramOnlyTheJobsThatNeedItCannotStart) {
  const fs::path alone = dir.file("alone/bin/folioprn");
  fs::create_directories(alone.parent_path());
  fs::copy_file(FOLIOPRN_BINARY, alone);

  EXPECT_EQ(run(alone, {"R.TXT", "80", "/LOOK8"}).status, 0);
  EXPECT_TRUE(fs::exists(dir.file("docs/list.pdf")));
  // The usage line and a refused command line need no window either.
  auto usage = run(alone, {});
  EXPECT_EQ(usage.status, 0) << usage.err;
  EXPECT_NE(usage.err.find("La sintaxis es:"), std::string::npos) << usage.err;
  auto refused = run(alone, {"R.TXT"});
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("Falto el parametro"), std::string::npos) << refused.err;
  for (const char* output : {"", "/LOOK2", "/SPOOL"}) {
    auto job = run(alone, {"R.TXT", "80", output});
    EXPECT_EQ(job.status, 3) << output;
    EXPECT_NE(job.err.find("necesita el programa de escritorio"), std::string::npos) << job.err;
    EXPECT_NE(job.err.find("lib/folioprn/folioprn-qt"), std::string::npos) << job.err;
  }
}

}  // namespace
}  // namespace folio::app
