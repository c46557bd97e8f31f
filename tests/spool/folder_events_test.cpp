// The spool folder's notifications on a real folder: a report written there wakes the watcher's
// sleep, and a folder that goes and comes back is watched again.
#include "spool/folder_events.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace folio::spool {
namespace {

namespace fs = std::filesystem;

// Whether the events turn readable; the generous limit only stops a broken build from hanging.
bool woken(const FolderEvents& events) {
  pollfd wait{events.fd(), POLLIN, 0};
  return ::poll(&wait, 1, 10000) == 1;
}

TEST(FolderEvents, AReportWrittenWakesAndAFolderThatComesBackIsWatchedAgain) {
  testing::TempDir dir;
  const fs::path folder = dir.file("dtspool");
  FolderEvents events;
  ASSERT_GE(events.fd(), 0);
  EXPECT_FALSE(events.watch(folder.string())) << "a missing folder is polled";

  fs::create_directory(folder);
  if (!notifiesEveryWrite(folder.string()))
    GTEST_SKIP() << "the test folder is on a remote file system";
  ASSERT_TRUE(events.watch(folder.string()));
  dir.write("dtspool/R.TXT", "report");
  EXPECT_TRUE(woken(events));
  events.drain();

  fs::remove_all(folder);
  events.drain();  // the watch is lost with the folder
  fs::create_directory(folder);
  ASSERT_TRUE(events.watch(folder.string()));
  dir.write("dtspool/S.TXT", "report");
  EXPECT_TRUE(woken(events));
}

TEST(FolderEvents, LocalFileSystemsNotify) {
  testing::TempDir dir;
  EXPECT_TRUE(notifiesEveryWrite(dir.path().string()));
  EXPECT_FALSE(notifiesEveryWrite(dir.file("missing").string()));
}

}  // namespace
}  // namespace folio::spool
