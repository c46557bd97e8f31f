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

// The core package's files, then the desktop package's.
const std::vector<std::string> kCore = {
    "bin/folioprn",
    "lib/cups/backend/folioprn",
    "share/man/man1/folioprn.1.gz",
    "share/man/en/man1/folioprn.1.gz",
};
const std::vector<std::string> kOffice = {
    "lib/folioprn/folioprn-office.so",
};
const std::vector<std::string> kDesktop = {
    "lib/folioprn/folioprn-qt",
    "lib/systemd/user/folioprn-spool.service",
    "share/applications/folioprn.desktop",
    "share/icons/hicolor/scalable/apps/folioprn.svg",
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
  for (const auto* files : {&kCore, &kDesktop, &kOffice})
    for (const auto& file : *files) EXPECT_TRUE(fs::is_regular_file(at(file))) << file;
  for (const char* program :
       {"bin/folioprn", "lib/cups/backend/folioprn", "lib/folioprn/folioprn-qt"})
    EXPECT_EQ(fs::status(at(program)).permissions() & fs::perms::all, fs::perms(0755)) << program;
}

TEST_F(Installed, AnswersHelpVersionAndMan) {
  auto version = runProgram({at("bin/folioprn").string(), {"--version"}});
  EXPECT_EQ(version.out, "folioprn 1.9\n");
  auto help = runProgram({at("bin/folioprn").string(), {"--help"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Uso: folioprn")) << help.out;

  // Spanish as folioprn(1), as everything the program says; English under man/en.
  struct Page {
    const char* language;
    std::vector<const char*> parts;
  };
  for (const Page& page :
       {Page{"",
             {"folioprn 1.9", "NOMBRE", "SINOPSIS", "OPCIONES", "ENTORNO", "ESTADO DE SALIDA",
              "ARCHIVOS", "EJEMPLOS", "opción desconocida", "FOLIOPRN_SPOOL_DOCUMENT",
              "folioprn-spool.service", "replace=yes"}},
        Page{"en",
             {"folioprn 1.9", "NAME", "SYNOPSIS", "OPTIONS", "ENVIRONMENT", "EXIT STATUS", "FILES",
              "EXAMPLES", "FOLIOPRN_SPOOL_DOCUMENT", "replace=yes"}}}) {
    std::vector<std::string> args = {"-P", "cat", "folioprn"};
    if (*page.language) args.insert(args.begin(), {"-L", page.language});
    auto man = runProgram({"/usr/bin/man",
                           args,
                           {{"MANPATH", at("share/man").string()},
                            {"MANWIDTH", "100"},
                            {"LANG", "C.UTF-8"},
                            {"LC_ALL", "C.UTF-8"}}});
    ASSERT_EQ(man.status, 0) << man.err;
    for (const char* part : page.parts)
      EXPECT_NE(man.out.find(part), std::string::npos) << page.language << ": " << part;
    EXPECT_EQ(man.err, "") << page.language;  // no troff warning
  }
}

// The installed core program hands a job that needs Qt to the installed desktop program, found
// from where the core lies: the job loads Qt, which the core itself never does.
TEST_F(Installed, TheProgramFindsItsDesktopProgramBesideIt) {
  testing::TempDir work;
  work.write("R.TXT", "INFORME\r\n");
  auto job = runProgram({at("bin/folioprn").string(),
                         {"R.TXT", "80", "/LOOK2"},
                         {{"FOLIOPRN_HEADLESS", "1"}, {"LD_DEBUG", "files"}},
                         work.path().string()});
  EXPECT_NE(job.err.find("libQt6Widgets.so.6"), std::string::npos) << job.err;
  EXPECT_EQ(job.err.find("necesita el programa de escritorio"), std::string::npos) << job.err;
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
  // From the menu the user has no command line: the program asks for the report.
  const std::string entry = testing::readFile(at("share/applications/folioprn.desktop"));
  EXPECT_NE(entry.find("\nExec=folioprn --elegir\n"), std::string::npos) << entry;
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
  // A document per report unless spool.env, read after it, says otherwise.
  const auto named = unit.find(
      "Environment=FOLIOPRN_SPOOL_DOCUMENT={documents}/Folioprn/{report}-{stamp}\n");
  EXPECT_LT(named, unit.find("EnvironmentFile=")) << unit;
}

struct Deb {
  std::string fields;    // Package, Version, Depends
  std::string contents;  // dpkg-deb's listing
};

Deb readDeb(const fs::path& deb) {
  return {runProgram({"/usr/bin/dpkg-deb", {"--field", deb, "Package", "Version", "Depends"}}).out,
          runProgram({"/usr/bin/dpkg-deb", {"--contents", deb}}).out};
}

bool lists(const Deb& deb, const std::string& file) {
  return deb.contents.find(" ./usr/" + file + "\n") != std::string::npos;
}

// Three packages: the core without Qt or LibreOffice for a server, "folioprn", the desktop
// program over it, and "folioprn-office", the office output with the UNO runtime; each with its
// copyright and Debian changelog, and lintian has nothing to say but the overrides it carries.
TEST(Package, IsACoreDebWithoutQtOrOfficeADesktopDebAndAnOfficeDebOverIt) {
  testing::TempDir packages;
  auto made = runProgram({"/usr/bin/cpack",
                          {"--config", std::string(FOLIOPRN_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                           packages.path().string()}});
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const fs::path coreDeb = packages.path() / "folioprn-core_1.9-1_amd64.deb";
  const fs::path desktopDeb = packages.path() / "folioprn_1.9-1_amd64.deb";
  const fs::path officeDeb = packages.path() / "folioprn-office_1.9-1_amd64.deb";
  for (const fs::path& deb : {coreDeb, desktopDeb, officeDeb})
    ASSERT_TRUE(fs::exists(deb)) << deb << "\n" << made.out;
  const Deb core = readDeb(coreDeb);
  const Deb desktop = readDeb(desktopDeb);
  const Deb office = readDeb(officeDeb);

  EXPECT_NE(core.fields.find("Package: folioprn-core\n"), std::string::npos) << core.fields;
  EXPECT_NE(core.fields.find("Version: 1.9-1\n"), std::string::npos) << core.fields;
  // libcups, libcurl, fontconfig, libpng, libtiff and libxlsxwriter are opened when a job needs
  // them, not linked: the package names them all the same.
  for (const char* package : {"libfontconfig1", "libpaper1", "libcups2", "libcurl4", "libpng16-16",
                              "libtiff6", "libxlsxwriter4"})
    EXPECT_NE(core.fields.find(package), std::string::npos) << package << "\n" << core.fields;
  for (const char* package : {"qt6", "fonts-liberation", "libuno", "uno-libs", "libreoffice"})
    EXPECT_EQ(core.fields.find(package), std::string::npos) << package << "\n" << core.fields;
  for (const auto& file : kCore) EXPECT_TRUE(lists(core, file)) << file;
  for (const auto* files : {&kDesktop, &kOffice})
    for (const auto& file : *files) EXPECT_FALSE(lists(core, file)) << file;

  EXPECT_NE(desktop.fields.find("Package: folioprn\n"), std::string::npos) << desktop.fields;
  for (const char* package :
       {"folioprn-core (= 1.9-1)", "libqt6widgets6", "libqt6gui6", "qt6-translations-l10n",
        "qt6-image-formats-plugins", "fonts-liberation"})
    EXPECT_NE(desktop.fields.find(package), std::string::npos) << package << "\n" << desktop.fields;
  for (const auto& file : kDesktop) EXPECT_TRUE(lists(desktop, file)) << file;
  for (const auto* files : {&kCore, &kOffice})
    for (const auto& file : *files) EXPECT_FALSE(lists(desktop, file)) << file;

  EXPECT_NE(office.fields.find("Package: folioprn-office\n"), std::string::npos) << office.fields;
  for (const char* package : {"folioprn-core (= 1.9-1)", "libuno-cppu3", "libreoffice-calc"})
    EXPECT_NE(office.fields.find(package), std::string::npos) << package << "\n" << office.fields;
  for (const auto& file : kOffice) EXPECT_TRUE(lists(office, file)) << file;
  for (const auto* files : {&kCore, &kDesktop})
    for (const auto& file : *files) EXPECT_FALSE(lists(office, file)) << file;

  for (const auto& [deb, name] :
       {std::pair{&core, "folioprn-core"}, std::pair{&desktop, "folioprn"},
        std::pair{&office, "folioprn-office"}}) {
    EXPECT_EQ(deb->contents.find("gtest"), std::string::npos);
    EXPECT_EQ(deb->contents.find("/include/"), std::string::npos);
    for (const std::string doc : {"copyright", "changelog.Debian.gz"})
      EXPECT_TRUE(lists(*deb, "share/doc/" + std::string(name) + "/" + doc)) << name << " " << doc;
  }
  auto lintian = runProgram(
      {"/usr/bin/lintian",
       {"--tag-display-limit", "0", coreDeb.string(), desktopDeb.string(), officeDeb.string()}});
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
  EXPECT_EQ(lintian.out, "");
}

}  // namespace
}  // namespace folio::app
