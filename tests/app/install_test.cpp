// The program as a user installs it: `cmake --install` into a prefix of the test's own, and the
// Debian package that CPack makes, with their files where the README says.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;
using testing::runProgram;

const std::vector<std::string> kInstalled = {
    "bin/folioprn",
    "lib/cups/backend/folioprn",
    "lib/systemd/user/folioprn-spool.service",
    "share/applications/folioprn.desktop",
    "share/icons/hicolor/scalable/apps/folioprn.svg",
    "share/man/man1/folioprn.1.gz",
    "share/folioprn/spool.env",
};

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix = new testing::TempDir;
    auto result = runProgram(
        {"/usr/bin/cmake", {"--install", FOLIOPRN_BUILD_DIR, "--prefix", prefix->path().string()}});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
  }
  static void TearDownTestSuite() { delete prefix; }
  static fs::path at(const std::string& file) { return prefix->path() / file; }

  static testing::TempDir* prefix;
};
testing::TempDir* Installed::prefix = nullptr;

TEST_F(Installed, PutsEveryFileInItsPlace) {
  for (const auto& file : kInstalled) EXPECT_TRUE(fs::is_regular_file(at(file))) << file;
  for (const char* program : {"bin/folioprn", "lib/cups/backend/folioprn"})
    EXPECT_EQ(fs::status(at(program)).permissions() & fs::perms::all, fs::perms(0755)) << program;
}

TEST_F(Installed, AnswersHelpVersionAndMan) {
  auto version = runProgram({at("bin/folioprn").string(), {"--version"}});
  EXPECT_EQ(version.out, "folioprn 1.9\n");
  auto help = runProgram({at("bin/folioprn").string(), {"--help"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Uso: folioprn")) << help.out;

  auto man = runProgram({"/usr/bin/man",
                         {"-P", "cat", "folioprn"},
                         {{"MANPATH", at("share/man").string()}, {"MANWIDTH", "100"}}});
  ASSERT_EQ(man.status, 0) << man.err;
  for (const char* part :
       {"folioprn 1.9", "NAME", "SYNOPSIS", "OPTIONS", "ENVIRONMENT", "EXIT STATUS", "FILES",
        "EXAMPLES", "FOLIOPRN_SPOOL_DOCUMENT", "folioprn-spool.service"})
    EXPECT_NE(man.out.find(part), std::string::npos) << part;
  EXPECT_EQ(man.err, "");  // no troff warning
}

// The installed backend finds the installed program without being told where it is.
TEST_F(Installed, TheBackendRunsTheProgramBesideIt) {
  testing::TempDir out;
  testing::ProgramRun run{
      at("lib/cups/backend/folioprn").string(),
      {"3", "ana", "informe", "1", ""},
      {{"DEVICE_URI", "folioprn:/LOOK8?name=" + out.path().string() + "/{title}"},
       {"FOLIOPRN_PROGRAM", ""}}};
  run.input = "INFORME\r\n";
  auto result = runProgram(run);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::exists(out.file("informe.pdf"))) << result.err;
}

TEST_F(Installed, TheDesktopEntryPassesItsValidator) {
  auto result = runProgram(
      {"/usr/bin/desktop-file-validate", {at("share/applications/folioprn.desktop").string()}});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out + result.err, "");
}

TEST_F(Installed, TheSpoolerUnitPassesSystemdsVerification) {
  testing::TempDir runtime;
  fs::permissions(runtime.path(), fs::perms::owner_all);
  auto result = runProgram(
      {"/usr/bin/systemd-analyze",
       {"verify", "--user", "--man=no", at("lib/systemd/user/folioprn-spool.service").string()},
       {{"XDG_RUNTIME_DIR", runtime.path().string()}}});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string unit = testing::readFile(at("lib/systemd/user/folioprn-spool.service"));
  EXPECT_NE(unit.find("ExecStart=" + at("bin/folioprn").string() + " /SPOOL${FOLIOPRN_OPTIONS}\n"),
            std::string::npos)
      << unit;
  EXPECT_NE(unit.find("EnvironmentFile=%E/folioprn/spool.env\n"), std::string::npos) << unit;
}

TEST(Package, IsADebWithTheProgramsFilesAndItsRunTimeDependencies) {
  testing::TempDir packages;
  auto made = runProgram({"/usr/bin/cpack",
                          {"--config", std::string(FOLIOPRN_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                           packages.path().string()}});
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string deb = (packages.path() / "folioprn_1.9_amd64.deb").string();
  ASSERT_TRUE(fs::exists(deb)) << made.out;

  auto info = runProgram({"/usr/bin/dpkg-deb", {"--field", deb, "Package", "Version", "Depends"}});
  EXPECT_NE(info.out.find("Package: folioprn\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Version: 1.9\n"), std::string::npos) << info.out;
  for (const char* package :
       {"libqt6widgets6", "libqt6gui6", "libcups2", "libfontconfig1", "qt6-translations-l10n",
        "qt6-image-formats-plugins", "fonts-liberation"})
    EXPECT_NE(info.out.find(package), std::string::npos) << package << "\n" << info.out;

  auto contents = runProgram({"/usr/bin/dpkg-deb", {"--contents", deb}});
  for (const auto& file : kInstalled)
    EXPECT_NE(contents.out.find(" ./usr/" + file + "\n"), std::string::npos) << file;
  EXPECT_EQ(contents.out.find("gtest"), std::string::npos);
  EXPECT_EQ(contents.out.find("/include/"), std::string::npos);
}

}  // namespace
}  // namespace folio::app
