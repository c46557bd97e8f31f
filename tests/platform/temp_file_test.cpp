/*
 * Checks the creation, ownership and clean-up of temporary files and folders. Names are built from
 * a prefix, a random number and a suffix, and an existing name must never be opened or
 * overwritten. Owned files and private folders carry a lock, and the sweeps remove only matching
 * entries that nobody holds. The fixture gives each test an empty folder, so what is left in it
 * can be checked exactly.
 */
#include "platform/temp_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::platform {
namespace {

namespace fs = std::filesystem;
using folio::testing::readFile;

class ExclusiveFileTest : public ::testing::Test {
 protected:
  std::string dir() const { return tree.path().string(); }
  std::string name(int n) const { return dir() + "/T" + std::to_string(n) + ".prn"; }

  folio::testing::TempDir tree;
};

TEST_F(ExclusiveFileTest, CreatesAPrivateFileNamedFromTheParts) {
  auto file = createExclusiveFile(dir() + "/", "T", ".prn");
  ASSERT_TRUE(file);
  std::string base = fs::path(file->path).filename().string();
  EXPECT_EQ(fs::path(file->path).parent_path(), tree.path());
  ASSERT_TRUE(base.starts_with("T") && base.ends_with(".prn")) << base;
  // stoul stops at the dot, so T123.prn gives 123; a name without a number would throw and fail
  // the test.
  EXPECT_LE(std::stoul(base.substr(1)), 999998u);

  struct stat info;
  ASSERT_EQ(::fstat(file->fd, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::write(file->fd, "abc", 3), 3);
  ::close(file->fd);
  EXPECT_EQ(readFile(file->path), "abc");
}

TEST_F(ExclusiveFileTest, DrawsAgainPastATakenName) {
  tree.write("T0.prn", "someone else's");
  for (int round = 0; round < 20; ++round) {
    // The last argument is the highest number, so only T0 and T1 can be drawn. T0 is taken and T1
    // must come out. If both are equally likely, 20 rounds that never try T0 first are about a one
    // in a million chance.
    auto file = createExclusiveFile(dir(), "T", ".prn", 1);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, name(1));
    ::close(file->fd);
    fs::remove(file->path);
  }
  EXPECT_EQ(readFile(name(0)), "someone else's");
}

TEST_F(ExclusiveFileTest, NeverFollowsAPlantedSymlink) {
  tree.write("victim", "secret");
  fs::create_symlink(tree.file("victim"), name(0));
  fs::create_symlink(tree.file("not-yet"), name(1));

  // Both possible names are now links, so the call has to give up and not draw forever. errno is
  // cleared so that an old value cannot pass for the result.
  errno = 0;
  EXPECT_FALSE(createExclusiveFile(dir(), "T", ".prn", 1));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(readFile(tree.file("victim")), "secret");
  EXPECT_FALSE(fs::exists(tree.file("not-yet")));  // a dangling link does not create its target

  fs::remove(name(1));
  auto file = createExclusiveFile(dir(), "T", ".prn", 1);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path, name(1));
  EXPECT_FALSE(fs::is_symlink(file->path));
  ::close(file->fd);
}

TEST_F(ExclusiveFileTest, AFolderThatRefusesKeepsItsErrno) {
  errno = 0;
  EXPECT_FALSE(createExclusiveFile(dir() + "/missing", "T", ".prn"));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(ExclusiveFileTest, AbandonedFilesGoAndHeldOnesStay) {
  auto held = createOwnedFile(dir(), "T", ".prn");
  auto dropped = createOwnedFile(dir(), "T", ".prn");
  // Closing the descriptors does not give the files up: held keeps its lock and must survive the
  // first sweep, while dropped loses its lock and must go.
  ASSERT_TRUE(held && dropped);
  ::close(held->fd);
  ::close(dropped->fd);
  dropped->lock.reset();  // as when its run was killed
  tree.write("T12.txt", "not a print file");
  tree.write("Tx.prn", "not numbered");
  fs::create_symlink(held->path, tree.file("T7.prn"));  // a link is nobody's print file

  removeAbandonedFiles(dir(), "T", ".prn");
  EXPECT_TRUE(fs::exists(held->path));
  EXPECT_FALSE(fs::exists(dropped->path));
  // symlink_status looks at the link itself, so the check does not depend on what T7.prn points
  // to.
  for (const char* kept : {"T12.txt", "Tx.prn", "T7.prn"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(tree.file(kept)))) << kept;

  held->lock.reset();
  removeAbandonedFiles(dir(), "T", ".prn");
  EXPECT_FALSE(fs::exists(held->path));
}

TEST_F(ExclusiveFileTest, AbandonedPrivateFoldersGoAndHeldOnesStay) {
  // Set before the private folder is made, so that it is created in the same folder that is swept
  // below.
  folio::testing::ScopedEnv tmp("TMPDIR", dir());
  std::optional<PrivateFolder> held(std::in_place, "P-");
  ASSERT_FALSE(held->path().empty());
  // A run killed outright: its folder is there, and nobody holds it.
  std::string made = dir() + "/P-abcdef";
  ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
  // A file two levels down makes the sweep remove a whole tree, which a plain rmdir would refuse.
  tree.write("P-abcdef/user/registrymodifications.xcu", "profile");
  ASSERT_EQ(::mkdir((dir() + "/P-longer-name").c_str(), 0700), 0);  // not one of ours
  fs::create_symlink(held->path(), tree.file("P-linked"));          // a link is nobody's

  removeAbandonedFolders(dir(), "P-");
  EXPECT_TRUE(fs::exists(held->path()));
  EXPECT_FALSE(fs::exists(made));
  // P-linked has six characters after the prefix, as the removed P-abcdef does, so only its being
  // a link can spare it.
  for (const char* kept : {"P-longer-name", "P-linked"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(tree.file(kept)))) << kept;

  const std::string path = held->path();
  held.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST(RandomNumber, CoversBothEnds) {
  std::set<unsigned> seen;
  // The bound itself is included, so 3 allows four values. With even draws, 2000 of them
  // practically cannot miss one.
  for (int i = 0; i < 2000; ++i) seen.insert(randomNumber(3));
  EXPECT_EQ(seen, (std::set<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(randomNumber(0), 0u);
}

// A pipe is read to its end; a stream that fails part way leaves no file behind.
TEST_F(ExclusiveFileTest, CopiesAStreamWholeOrLeavesNothing) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const std::string bytes(200000, '\x0C');  // more than a pipe holds
  // The write blocks once the pipe is full, by default at 65536 bytes on Linux, so it needs a
  // thread of its own while the copy reads. Closing the write end is what lets the copy see the
  // end.
  std::thread writer([&] {
    (void)!::write(pipeFds[1], bytes.data(), bytes.size());
    ::close(pipeFds[1]);
  });
  auto copied = copyIntoExclusiveFile(pipeFds[0], dir(), "in", ".txt");
  // Joined before any assertion can leave the test, as destroying a joinable thread ends the
  // program.
  writer.join();
  ::close(pipeFds[0]);
  ASSERT_FALSE(copied.path.empty()) << std::strerror(copied.error);
  EXPECT_EQ(readFile(copied.path), bytes);
  // Removed so that the folder is empty again for the is_empty check below.
  fs::remove(copied.path);

  // A folder can be opened but not read: the new file is created, the first read fails with
  // EISDIR, and the file has to be deleted again.
  const int folder = ::open(dir().c_str(), O_RDONLY | O_DIRECTORY);
  auto failed = copyIntoExclusiveFile(folder, dir(), "in", ".txt");
  ::close(folder);
  EXPECT_TRUE(failed.created);
  EXPECT_TRUE(failed.path.empty());
  EXPECT_EQ(failed.error, EISDIR);
  EXPECT_TRUE(fs::is_empty(tree.path()));

  // Here the target cannot even be created; created tells this case from a stream that failed
  // later.
  auto nowhere = copyIntoExclusiveFile(0, dir() + "/missing", "in", ".txt");
  EXPECT_FALSE(nowhere.created);
  EXPECT_EQ(nowhere.error, ENOENT);
}

}  // namespace
}  // namespace folio::platform
