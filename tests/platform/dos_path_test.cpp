/*
 * Checks how DOS names become host paths, first as plain text and then against a real folder tree.
 * hostPath is given names that need not exist, so its tests compare strings alone; resolvePath is
 * run on files the fixture creates and has to return the case found on disk. The answers depend on
 * FOLIOPRN_ROOT and the drive variables, so each test sets or clears them before its first call.
 * Rows of Translation drive most tests, and a failing row prints its DOS name.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::platform {
namespace {

using testing::ScopedEnv;
namespace fs = std::filesystem;

struct Translation {
  const char* dosName;
  const char* expected;
};

TEST(HostPath, DefaultRootIsTheFileSystemRoot) {
  // Cleared, not just left alone, so that a setting in the environment of whoever runs the tests
  // cannot change the expected paths.
  ScopedEnv root("FOLIOPRN_ROOT", std::nullopt);
  ScopedEnv driveC("FOLIOPRN_DRIVE_C", std::nullopt);
  // A drive letter or a leading backslash makes the name absolute, even in C:LIST.TXT, which lands
  // at the root. Without either, only the separators change.
  const Translation cases[] = {
      {"C:\\LOGOS\\FIRM.DAT", "/LOGOS/FIRM.DAT"},
      {"c:\\logos\\firm.dat", "/logos/firm.dat"},
      {"C:LIST.TXT", "/LIST.TXT"},
      {"C:", "/"},
      {"\\dtspool", "/dtspool"},
      {"\\dtspool\\", "/dtspool/"},
      {"LIST.TXT", "LIST.TXT"},
      {"sub\\LIST.TXT", "sub/LIST.TXT"},
      {"..\\LIST.TXT", "../LIST.TXT"},
      {"/home/u/x.txt", "/home/u/x.txt"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(hostPath(c.dosName), c.expected) << c.dosName;
  EXPECT_EQ(driveRoot(), "/");
}

TEST(HostPath, RootAndDriveSettings) {
  // The slash at the end of the setting must not be doubled or kept: \dtspool gives
  // /srv/dos/dtspool and driveRoot() gives /srv/dos.
  ScopedEnv root("FOLIOPRN_ROOT", "/srv/dos/");
  ScopedEnv driveC("FOLIOPRN_DRIVE_C", std::nullopt);
  ScopedEnv driveD("FOLIOPRN_DRIVE_D", "/mnt/d");
  const Translation cases[] = {
      {"\\dtspool", "/srv/dos/dtspool"},
      {"C:\\LOGOS\\FIRM.DAT", "/srv/dos/LOGOS/FIRM.DAT"},
      {"D:\\OUT\\R.PDF", "/mnt/d/OUT/R.PDF"},
      {"d:\\OUT\\R.PDF", "/mnt/d/OUT/R.PDF"},
      {"D:", "/mnt/d"},
      // A host path is never re-rooted, only a DOS name is.
      {"/HOME/U/X.TXT", "/HOME/U/X.TXT"},
      {"LIST.TXT", "LIST.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(hostPath(c.dosName), c.expected) << c.dosName;
  EXPECT_EQ(driveRoot(), "/srv/dos");
}

TEST(HostPath, DotDotStopsAtTheDriveRoot) {
  ScopedEnv root("FOLIOPRN_ROOT", "/srv/dos");
  ScopedEnv driveC("FOLIOPRN_DRIVE_C", std::nullopt);
  ScopedEnv driveD("FOLIOPRN_DRIVE_D", "/mnt/d");
  // In \SUB\..\..\X.TXT the first .. removes SUB and the second finds nothing left to remove, so
  // X.TXT ends up directly in /srv/dos.
  const Translation cases[] = {
      {"\\..\\..\\etc\\passwd", "/srv/dos/etc/passwd"},
      {"C:\\..\\..\\etc\\passwd", "/srv/dos/etc/passwd"},
      {"D:..\\..\\etc\\passwd", "/mnt/d/etc/passwd"},
      {"\\SUB\\..\\..\\X.TXT", "/srv/dos/X.TXT"},
      {"\\A\\.\\B\\..\\C.TXT", "/srv/dos/A/C.TXT"},
      {"\\A\\..\\", "/srv/dos"},
      {"\\..", "/srv/dos"},
      // A relative name is the current folder's business, a host path the host's.
      {"..\\LIST.TXT", "../LIST.TXT"},
      {"/srv/dos/../x", "/srv/dos/../x"},
  };
  for (const auto& c : cases) EXPECT_EQ(hostPath(c.dosName), c.expected) << c.dosName;
}

class ResolvePath : public ::testing::Test {
 protected:
  // The three names in Ambig differ only in case, so the temporary folder has to be on a
  // case-sensitive file system.
  void SetUp() override {
    for (const char* file : {"Logos/Firm.dat", "Reports/list.txt", "Ambig/abc.txt", "Ambig/Abc.txt",
                             "Ambig/ABC.txt", "Ambig/x/Deep.txt"})
      tree.write(file, "x");
  }

  std::string in(const std::string& relative) const { return (tree.path() / relative).string(); }

  // Must stay declared before root, whose initializer reads tree.path(): members are constructed
  // in the order of declaration.
  folio::testing::TempDir tree;
  ScopedEnv root{"FOLIOPRN_ROOT", tree.path().string()};
  ScopedEnv driveC{"FOLIOPRN_DRIVE_C", std::nullopt};
};

TEST_F(ResolvePath, MatchesEachComponentWithoutRegardToCase) {
  // For aBc.TXT no exact name exists. B is 0x42 and b is 0x62, so ABC.txt sorts ahead of Abc.txt
  // and abc.txt.
  const Translation cases[] = {
      {"\\LOGOS\\FIRM.DAT", "Logos/Firm.dat"},
      {"C:\\REPORTS\\LIST.TXT", "Reports/list.txt"},
      {"\\logos\\", "Logos/"},
      // The exact name wins over the others; among the rest the first in byte order.
      {"\\Ambig\\abc.txt", "Ambig/abc.txt"},
      {"\\AMBIG\\aBc.TXT", "Ambig/ABC.txt"},
      {"\\AMBIG\\X\\DEEP.TXT", "Ambig/x/Deep.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolvePath(c.dosName), in(c.expected)) << c.dosName;
}

TEST_F(ResolvePath, KeepsWhatMatchesNothingAsWritten) {
  const Translation cases[] = {
      {"\\REPORTS\\NEW.PDF", "Reports/NEW.PDF"},
      {"\\LOGOS\\NEW\\OUT.PDF", "Logos/NEW/OUT.PDF"},
      // Below a missing folder nothing is matched, even a name that exists elsewhere.
      {"\\MISSING\\LOGOS\\FIRM.DAT", "MISSING/LOGOS/FIRM.DAT"},
      {"\\REPORTS\\LIST.TXT\\MORE", "Reports/list.txt/MORE"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolvePath(c.dosName), in(c.expected)) << c.dosName;
}

TEST_F(ResolvePath, FindsAnUpperCasedLinuxPath) {
  // The temporary folder's own path is upper-cased too, so matching has to start at the file
  // system root and not only below FOLIOPRN_ROOT.
  std::string upper = in("Logos/Firm.dat");
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  EXPECT_EQ(resolvePath(upper), in("Logos/Firm.dat"));
}

TEST_F(ResolvePath, RelativeNamesStayRelativeToTheCurrentFolder) {
  // The current folder belongs to the whole process. The results are collected first and the
  // folder is put back before they are checked, so later tests do not start inside this tree.
  fs::path before = fs::current_path();
  fs::current_path(tree.path());
  std::string plain = resolvePath("LOGOS\\FIRM.DAT");
  std::string upAndDown = resolvePath("REPORTS\\..\\LOGOS\\FIRM.DAT");
  std::string missing = resolvePath("NEW.PDF");
  fs::current_path(before);
  EXPECT_EQ(plain, "Logos/Firm.dat");
  EXPECT_EQ(upAndDown, "Reports/../Logos/Firm.dat");
  EXPECT_EQ(missing, "NEW.PDF");
}

}  // namespace
}  // namespace folio::platform
