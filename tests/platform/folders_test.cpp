/*
 * Checks where documents, temporary files and spool files go, using a throwaway home and
 * environment. For documents the order tested is the environment variable, then user-dirs.dirs in
 * the configuration folder, then Documents in the home folder. Several tests also look for the
 * folder on disk afterwards, since documentsFolder() has to create it and not just name it.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::platform {
namespace {

using testing::ScopedEnv;
namespace fs = std::filesystem;

// A home folder of its own, with no documents setting in the environment.
class DocumentsFolder : public ::testing::Test {
 protected:
  std::string home() const { return tree.path().string() + "/home"; }
  void writeUserDirs(const std::string& text) const {
    tree.write("home/.config/user-dirs.dirs", text);
  }

  // The tree comes first because home() reads it while homeVar is being constructed.
  folio::testing::TempDir tree;
  ScopedEnv homeVar{"HOME", home()};
  ScopedEnv documents{"XDG_DOCUMENTS_DIR", std::nullopt};
  // With this unset the file is looked up in home/.config, which is where writeUserDirs puts it.
  ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(DocumentsFolder, EnvironmentComesFirst) {
  writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  std::string chosen = tree.path().string() + "/My Docs";
  // Replaces the fixture's cleared value until the test ends. The added slash must be gone from
  // the answer.
  ScopedEnv set("XDG_DOCUMENTS_DIR", chosen + "/");
  EXPECT_EQ(documentsFolder(), chosen);
  EXPECT_TRUE(fs::is_directory(chosen));
}

TEST_F(DocumentsFolder, ReadsUserDirsWithHomeExpanded) {
  writeUserDirs(
      "# This file is written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n"
      "XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\n");
  EXPECT_EQ(documentsFolder(), home() + "/Documentos");
  EXPECT_TRUE(fs::is_directory(home() + "/Documentos"));
}

TEST_F(DocumentsFolder, ReadsAnAbsoluteQuotedPath) {
  std::string chosen = tree.path().string() + "/shared \"docs\"";
  // Inside the quotes the file writes \" for a quote that belongs to the name, so the backslashes
  // must be dropped while reading.
  writeUserDirs("XDG_DOCUMENTS_DIR=\"" + tree.path().string() + "/shared \\\"docs\\\"\"\n");
  EXPECT_EQ(documentsFolder(), chosen);
}

TEST_F(DocumentsFolder, HonoursXdgConfigHome) {
  tree.write("elsewhere/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n");
  ScopedEnv set("XDG_CONFIG_HOME", tree.path().string() + "/elsewhere");
  EXPECT_EQ(documentsFolder(), home() + "/Papiers");
}

TEST_F(DocumentsFolder, FallsBackToDocumentsInHome) {
  // Nothing has made the home folder yet, so its missing parent has to be created along with
  // Documents.
  EXPECT_EQ(documentsFolder(), home() + "/Documents");
  EXPECT_TRUE(fs::is_directory(home() + "/Documents"));

  // A value the file format does not allow is ignored, not taken relative to somewhere.
  writeUserDirs("XDG_DOCUMENTS_DIR=\"Documentos\"\nXDG_DOCUMENTS_DIR=unquoted\n");
  EXPECT_EQ(documentsFolder(), home() + "/Documents");
}

TEST(TempFolder, TmpdirWithoutTrailingSlashElseTmp) {
  {
    ScopedEnv tmp("TMPDIR", "/var/spool/tmp/");
    EXPECT_EQ(tempFolder(), "/var/spool/tmp");
  }
  ScopedEnv tmp("TMPDIR", std::nullopt);
  EXPECT_EQ(tempFolder(), "/tmp");
}

TEST(SpoolFolder, DtspoolAtTheDriveRootInAnyCase) {
  folio::testing::TempDir tree;
  ScopedEnv root("FOLIOPRN_ROOT", tree.path().string());
  // With no match on disk the lower-case name is returned; once DTSPOOL exists, its own spelling
  // is.
  EXPECT_EQ(spoolFolder(), tree.path().string() + "/dtspool");
  fs::create_directory(tree.path() / "DTSPOOL");
  EXPECT_EQ(spoolFolder(), tree.path().string() + "/DTSPOOL");
}

}  // namespace
}  // namespace folio::platform
