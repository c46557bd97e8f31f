// The recorded pages of a preview: a page comes back from its file as the same calls, a file
// that is cut short or foreign is refused, and page files of a run that died are removed.
#include "ui/page_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::gui {
namespace {

namespace fs = std::filesystem;

// One call of each drawing kind, with a byte above 0x7F in the text, a zero pen width, and a
// rectangle both with and without a fill, so that a value lost or swapped in the file shows up.
PageRecording samplePage() {
  PageRecording page;
  page.text(11.5, 6.5, "Se\xF1or", {"Courier New", 12, true, false, 0}, {0, 0, 128},
            {HAlign::Right, VAlign::Baseline});
  page.line(1, 2, 3, 4, {0.1, {1, 2, 3}});
  page.rectangle(5, 6, 7, 8, {0, {0, 0, 0}}, Rgb{255, 255, 255});
  page.roundRectangle(5, 6, 7, 8, 10, 10, {0.5, {0, 0, 0}}, std::nullopt);
  page.fillRectangle(20, 30, 32, 30.35, {1, 1, 1});
  page.picture(1, 1, 20, 40, "/srv/dos/LOGO.JPG");
  return page;
}

// Points TMPDIR at the test's own folder, where the tests then look for the page files. The order
// of the members matters: dir must exist before tmpdir takes its path, and it is destroyed after
// it.
class PageFilesTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::ScopedEnv tmpdir{"TMPDIR", dir.path().string()};
};

TEST_F(PageFilesTest, APageComesBackFromItsFileAsTheSameCalls) {
  PageFiles files("01234567");
  std::string failure;
  ASSERT_TRUE(files.add(samplePage(), failure)) << failure;
  // An empty page gets a file and a number too.
  ASSERT_TRUE(files.add(PageRecording(), failure)) << failure;
  ASSERT_EQ(files.files().size(), 2u);
  std::string own = "folioprn-" + std::to_string(::getpid()) + "-01234567-";
  EXPECT_EQ(fs::path(files.files()[0]).filename(), own + "0001.page");
  EXPECT_EQ(fs::path(files.files()[1]).filename(), own + "0002.page");

  auto first = PageRecording::load(files.files()[0]);
  ASSERT_TRUE(first);
  // Both recordings are filled by replay and saved the same way, so equal bytes mean that the
  // loaded page makes the same calls as the original.
  PageRecording again, original;
  first->replay(again);
  samplePage().replay(original);
  int a = ::open(dir.file("a").c_str(), O_WRONLY | O_CREAT, 0600);
  int b = ::open(dir.file("b").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_TRUE(again.saveTo(a) && original.saveTo(b));
  EXPECT_EQ(testing::readFile(dir.file("a")), testing::readFile(dir.file("b")));
  // Pages are counted from 0 here but from 1 in the file names: page(1) is the empty one in
  // 0002.page.
  EXPECT_TRUE(files.page(1).empty());

  files.removeAll();
  EXPECT_FALSE(fs::exists(dir.file(own + "0001.page")));
}

TEST_F(PageFilesTest, AFileThatIsCutShortOrForeignIsNoPage) {
  PageFiles files("00000001");
  std::string failure;
  ASSERT_TRUE(files.add(samplePage(), failure));
  std::string whole = testing::readFile(files.files()[0]);
  // Only the last three bytes are missing, so the start of the file is still valid and the load
  // has to notice the early end.
  dir.write("cut.page", whole.substr(0, whole.size() - 3));
  dir.write("other.page", "%PDF-1.4\n");
  EXPECT_FALSE(PageRecording::load(dir.file("cut.page").string()));
  EXPECT_FALSE(PageRecording::load(dir.file("other.page").string()));
  EXPECT_FALSE(PageRecording::load(dir.file("missing.page").string()));
}

TEST_F(PageFilesTest, APageFileAlreadyThereIsNeitherFollowedNorOverwritten) {
  std::string own = "folioprn-" + std::to_string(::getpid()) + "-00000002-0001.page";
  // The link takes the name the first page would get, and its target does not exist. Had the save
  // followed the link, target would have been created.
  fs::create_symlink(dir.file("target"), dir.file(own));
  PageFiles files("00000002");
  std::string failure;
  EXPECT_FALSE(files.add(samplePage(), failure));
  // The message has to name the file that was in the way.
  EXPECT_NE(failure.find(own), std::string::npos) << failure;
  EXPECT_FALSE(fs::exists(dir.file("target")));
  EXPECT_EQ(files.count(), 1u);  // kept in memory: the page is not lost
  EXPECT_FALSE(files.page(0).empty());
}

TEST_F(PageFilesTest, PageFilesOfARunThatDiedAreRemovedAtTheNextStart) {
  pid_t child = ::fork();
  // _exit leaves the child without running the exit handlers and stream flushes it inherited from
  // the test process.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a pid that no longer runs
  // The child has been waited for, so its pid is free and stands for a run that is over.
  const std::string dead = "folioprn-" + std::to_string(child) + "-00000003-0001.page";
  const std::string alive = "folioprn-1-00000003-0001.page";  // init never dies
  // Our own pid is running, so a start must leave this file alone, as it must the PDF, whose name
  // does not have the form of a page file.
  const std::string own = "folioprn-" + std::to_string(::getpid()) + "-00000003-0001.page";
  for (const auto& name : {dead, alive, own, std::string("folioprn-job-12.pdf")})
    dir.write(name, "x");
  removeStalePageFiles();
  EXPECT_FALSE(fs::exists(dir.file(dead)));
  for (const auto& name : {alive, own, std::string("folioprn-job-12.pdf")})
    EXPECT_TRUE(fs::exists(dir.file(name))) << name;
}

TEST(PageFileStamp, IsHundredthsOfASecondSinceMidnightInEightDigits) {
  std::string stamp = pageFileStamp();
  ASSERT_EQ(stamp.size(), 8u);
  // A day has 24 * 3600 * 100 = 8640000 hundredths, one digit short of eight, so a stamp within
  // the limit starts with a zero; one in the morning would be 00360000.
  EXPECT_LT(std::stol(stamp), 24L * 3600 * 100);
}

}  // namespace
}  // namespace folio::gui
