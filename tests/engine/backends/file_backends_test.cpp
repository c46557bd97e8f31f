// What every output that writes a document file does alike, run over the table of outputs: a
// back-end that comes into this build is tested here without a line of its own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "file_backend_job.h"
#include "io/replacing_file_sink.h"
#include "platform/version.h"

namespace folio::testing {
namespace {

// Each row of fileBackendCases() goes through the same checks of naming, failure reports,
// replacement and preview. A test prints through the fixture, then compares the engine's
// outputFailed() and documentFile() with the boxes recorded in ui and with what the temporary
// folder holds. The row's library becomes the suffix of the test name, so it must be unique and
// hold only what GoogleTest accepts there. The umask, the file size limit and the placement belong
// to the whole process, so a test that changes one puts it back before its checks.
INSTANTIATE_TEST_SUITE_P(Outputs, FileBackendTest, ::testing::ValuesIn(fileBackendCases()),
                         [](const auto& row) { return row.param.library; });

// The output's own extension takes the place of the one given: for a row whose extension is "pdf",
// "report.txt" ends as Documents/report.pdf, not report.txt.pdf.
TEST_P(FileBackendTest, BareNameGoesToTheDocumentsFolder) {
  auto engine = print("report.txt");
  EXPECT_FALSE(engine->outputFailed());
  const auto written = dir.file("Documents/report." + GetParam().extension);
  EXPECT_TRUE(std::filesystem::exists(written));
  EXPECT_TRUE(ui.boxes.empty());
  // What the mail hand-off attaches.
  ASSERT_FALSE(engine->documentFile().empty());
  // equivalent() compares the files and not the spelling of their paths. It can throw for a path
  // that does not exist, so an empty name has to end the test before this.
  EXPECT_TRUE(std::filesystem::equivalent(engine->documentFile(), written));
}

TEST_P(FileBackendTest, FileThatCannotBeCreatedIsReported) {
  const auto missing = dir.file("no such folder") / "report";
  auto engine = print(missing.string());
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_NE(ui.boxes[0].text.find(missing.string()), std::string::npos) << ui.boxes[0].text;
  // parent_path() is "no such folder" itself: the output must not create the folder to make the
  // print succeed.
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
  EXPECT_EQ(engine->documentFile(), "");  // nothing to mail
}

// The names in `folder`, to show that a job leaves nothing of its own behind.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives the entries in no set order; sorted, they can be compared with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Writes past `bytes` fail (EFBIG) while it lives, as on a disk that has just filled up.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, so it has to
    // be ignored before the limit drops.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. Without privileges a lowered hard limit could not be raised
    // again, and the destructor could not restore it.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal's handler does, so no write can meet the low limit with
  // the default action in force.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_P(FileBackendTest, AFailedWriteIsReportedAndLeavesTheEarlierDocument) {
  dir.write("full." + GetParam().extension, "the earlier document");
  std::unique_ptr<engine::TPRINTBASE> engine;
  {
    // The limit covers every file the process writes, so it lives just for this print; the checks
    // below and GoogleTest's own output run without it. The engine is declared outside the block
    // to be still there for them.
    FileSizeLimit limit(16);
    engine =
        printReport(GetParam().library, dir.file("full").string(), {{std::string(100000, 'x')}});
  }
  EXPECT_TRUE(engine->outputFailed());
  EXPECT_EQ(engine->documentFile(), "");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find(path("full")), std::string::npos) << ui.boxes[0].text;
  EXPECT_EQ(readFile(path("full")), "the earlier document");
  // A partial or temporary file left beside the document would appear here as a second name.
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"full." + GetParam().extension});
}

// "linked" points at a file that exists and "dangling" at one that does not. Writing through the
// first would change `target`; writing through the second would create `nowhere`.
TEST_P(FileBackendTest, ASymlinkAtTheNameIsReplacedNeverFollowed) {
  const auto target = dir.write("target", "not to be touched");
  std::filesystem::create_symlink(target, path("linked"));
  std::filesystem::create_symlink(dir.file("nowhere"), path("dangling"));
  for (const char* name : {"linked", "dangling"}) {
    auto engine = print(dir.file(name).string());
    EXPECT_FALSE(engine->outputFailed()) << name;
    // symlink_status() looks at the name itself. Following the link would find a regular file for
    // "linked" even if the link had stayed.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path(name))));
  }
  EXPECT_EQ(readFile(target), "not to be touched");
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

TEST_P(FileBackendTest, ANewDocumentHasTheModeOfANewFileAndAnOldOneKeepsItsOwn) {
  const auto modeOf = [](const std::string& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    return info.st_mode & 07777;
  };
  // With umask 027 a new file gets 0666 & ~027 = 0640. The old file is set to 0600, which that
  // umask would not produce, so finding 0600 afterwards shows that the mode was carried over.
  const mode_t saved = ::umask(027);
  print(dir.file("new").string());
  dir.write("kept." + GetParam().extension, "old");
  std::filesystem::permissions(
      path("kept"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  print(dir.file("kept").string());
  ::umask(saved);
  EXPECT_EQ(modeOf(path("new")), 0640u);
  EXPECT_EQ(modeOf(path("kept")), 0600u);
  // Rules out that the mode survived only because nothing was written.
  EXPECT_NE(readFile(path("kept")), "old");
}

TEST_P(FileBackendTest, APipeAtTheNameIsWrittenAsItIs) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for writing waits until somebody opens it for reading, so the reader needs a
  // thread of its own. `received` may be looked at only after join().
  std::thread reader([&] { received = readFile(path("pipe")); });
  auto engine = print(dir.file("pipe").string());
  reader.join();
  EXPECT_FALSE(engine->outputFailed());
  EXPECT_FALSE(received.empty());
  // A finished file moved over the name would have left a regular file here.
  EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));
}

TEST_P(FileBackendTest, PreviewOpensTheFinishedFile) {
  fakeOpener(0);
  auto engine = print(dir.file("shown").string(), {.preview = true});
  EXPECT_FALSE(engine->outputFailed());
  // `opened` holds the path the opener was given, which must be the document's full name with its
  // extension.
  EXPECT_EQ(readFile(dir.file("opened")), path("shown"));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_P(FileBackendTest, PreviewWithoutAnAssociatedProgramSaysWhereTheFileIs) {
  fakeOpener(3);
  auto engine = print(dir.file("shown").string(), {.preview = true});
  // A preview that cannot be shown does not make the output fail: the document is complete and
  // stays, so the box is Information and not Stop.
  EXPECT_FALSE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Information);
  EXPECT_EQ(ui.boxes[0].title, platform::kProgramTitle);
  EXPECT_EQ(ui.boxes[0].text,
            std::string(engine::VANTO_MESSAGES(12, GetParam().notAssociatedMessage)) + "\r\r" +
                std::string(engine::VANTO_MESSAGES(12, 36)) + "\r" + path("shown"));
  EXPECT_TRUE(std::filesystem::exists(path("shown")));
}

TEST_P(FileBackendTest, NoPreviewOpensNothing) {
  // The opener is set up although no preview is asked for: if it ran, `opened` would exist.
  fakeOpener(0);
  print(dir.file("quiet").string());
  EXPECT_FALSE(std::filesystem::exists(dir.file("opened")));
  EXPECT_TRUE(std::filesystem::exists(path("quiet")));
}

// A print queue's run: a name that exists already gets " (2)", the document has the mode given
// whatever the umask, and the engine names the file it took, which the mail then sends.
TEST_P(FileBackendTest, ARunThatNeverReplacesTakesAFreeNameAndSaysWhich) {
  dir.write("twice." + GetParam().extension, "first");
  folio::io::setPlacement({.unique = true, .mode = 0640});
  // Umask 077 would cut 0640 down to 0600, so finding 0640 shows that the mode given does not pass
  // through the umask.
  const mode_t saved = ::umask(077);
  auto engine = print(dir.file("twice").string());
  ::umask(saved);
  // Reset before the first check, because a failing ASSERT leaves the test at once and would carry
  // the placement into the next one.
  folio::io::setPlacement({});
  const std::string taken = dir.file("twice (2)." + GetParam().extension).string();
  EXPECT_FALSE(engine->outputFailed());
  EXPECT_EQ(engine->documentFile(), taken);
  EXPECT_EQ(readFile(path("twice")), "first");
  struct stat info {};
  ASSERT_EQ(::stat(taken.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_P(FileBackendTest, FileOfTheSameNameIsReplaced) {
  // The old content is meant to be longer than the new document: written over without being cut,
  // it would leave a run of x at the end.
  dir.write("again." + GetParam().extension, std::string(100000, 'x'));
  print(dir.file("again").string());
  EXPECT_EQ(readFile(path("again")).find("xxxx"), std::string::npos);
}

}  // namespace
}  // namespace folio::testing
