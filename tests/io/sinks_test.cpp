// The sinks that decide what reaches a document's name: the size ceiling a format sets, and the
// file that takes the name only when it is whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "io/replacing_file_sink.h"
#include "io/sink.h"
#include "pdf/h_pdf.h"
#include "support/temp_dir.h"

namespace folio::io {
namespace {

using testing::readFile;

// Counts what it is given without keeping it, so a test can pass 10 GB through in no time.
class CountOnlySink final : public Sink {
 public:
  void write(std::string_view bytes) override { count += bytes.size(); }
  Status finish() override { return {}; }
  Status status() const override { return {}; }
  std::uint64_t count = 0;
};

// The data goes through in 1 MiB pieces so that no huge buffer is needed: 9,536 whole pieces make
// 9,999,220,736 bytes and the remaining 779,263 land exactly on the ceiling.
TEST(LimitedSink, ThePdfCeilingLetsTenDigitOffsetsThroughAndNoMore) {
  const std::string megabyte(1 << 20, 'x');
  CountOnlySink counted;
  LimitedSink limited(counted, pdf::kMaxPdfBytes, "too big");
  std::uint64_t left = pdf::kMaxPdfBytes;
  for (; left >= megabyte.size(); left -= megabyte.size()) limited.write(megabyte);
  limited.write(std::string_view(megabyte).substr(0, left));
  EXPECT_EQ(counted.count, 9'999'999'999u);
  EXPECT_TRUE(limited.status());

  limited.write("x");  // the byte at offset 10,000,000,000 would need an eleventh digit
  // A second write after the refusal shows that the failure lasts and the count stays where it
  // was.
  limited.write("y");
  EXPECT_EQ(counted.count, 9'999'999'999u);
  EXPECT_FALSE(limited.status());
  EXPECT_EQ(limited.status().message(), "too big");
  EXPECT_FALSE(limited.finish());
}

TEST(LimitedSink, APdfThatWouldPassItsCeilingFails) {
  const auto document = [](Sink& sink, std::uint64_t maxBytes) {
    pdf::TPDF pdf(sink, {}, maxBytes);
    for (int page = 0; page < 20; ++page) {
      pdf.NewPage();
      for (int line = 0; line < 60; ++line)
        pdf.AtSay(pdf::colourEscape(0, 0, 0) + "text", line, 10);
    }
    // Close comes before the message is read, so a failure met while the end of the document is
    // written is in the returned text too.
    const bool closed = pdf.Close().ok();
    return std::pair(closed, pdf.status().message());
  };
  MemorySink whole;
  ASSERT_TRUE(document(whole, pdf::kMaxPdfBytes).first);

  MemorySink cut;
  // One byte below the full size is the highest ceiling that still has to fail, so an off-by-one
  // in the limit shows here.
  auto [closed, failure] = document(cut, whole.data().size() - 1);
  EXPECT_FALSE(closed);
  // The wording names 10 GB even under this small ceiling, so it does not follow maxBytes.
  EXPECT_NE(failure.find("10 GB"), std::string::npos) << failure;
  EXPECT_LT(cut.data().size(), whole.data().size());
}

class Replacing : public ::testing::Test {
 protected:
  // Lists whatever the folder holds, so a leftover temporary file would show up as an extra name.
  // Sorted because directory_iterator gives no fixed order.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  testing::TempDir dir;
  std::string document = dir.file("list.pdf").string();
};

TEST_F(Replacing, TheNameHoldsTheOldDocumentUntilTheNewOneIsWhole) {
  dir.write("list.pdf", "old");
  {
    ReplacingFileSink sink(document);
    sink.write("new, ");
    EXPECT_EQ(readFile(document), "old");
    sink.write("whole");
    EXPECT_EQ(names(), std::vector<std::string>{"list.pdf"});  // the new one has no name yet
    const Status finished = sink.finish();
    ASSERT_TRUE(finished) << finished.message();
  }
  EXPECT_EQ(readFile(document), "new, whole");
  EXPECT_EQ(names(), std::vector<std::string>{"list.pdf"});
}

TEST_F(Replacing, AJobThatNeverFinishesLeavesNothing) {
  {
    ReplacingFileSink sink(document);
    // No finish() before the scope ends: the destructor alone has to discard what was written.
    sink.write(std::string(200000, 'x'));
  }
  EXPECT_TRUE(names().empty());
  dir.write("list.pdf", "old");
  {
    ReplacingFileSink sink(document);
    sink.write("half");
  }
  EXPECT_EQ(readFile(document), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"list.pdf"});
}

TEST_F(Replacing, OfTwoJobsOnOneNameTheLastToFinishWins) {
  ReplacingFileSink first(document), second(document);
  // The different digits and lengths tell whose bytes are in the file: a mix of the two jobs would
  // fail the comparison.
  first.write(std::string(100000, '1'));
  second.write(std::string(70000, '2'));
  ASSERT_TRUE(second.finish());
  ASSERT_TRUE(first.finish());
  EXPECT_EQ(readFile(document), std::string(100000, '1'));
  EXPECT_EQ(names(), std::vector<std::string>{"list.pdf"});
}

TEST_F(Replacing, AFolderAtTheNameOrNoFolderIsAFailureFromTheStart) {
  std::filesystem::create_directory(document);
  ReplacingFileSink folder(document);
  EXPECT_FALSE(folder.status());
  EXPECT_FALSE(folder.finish());
  ReplacingFileSink missing(dir.file("no/such/folder.pdf").string());
  EXPECT_FALSE(missing.status());
  EXPECT_FALSE(missing.finish());
  // The failed finish() must leave the folder that held the name in place.
  EXPECT_TRUE(std::filesystem::is_directory(document));
}

}  // namespace
// A queue's folder: no document is ever replaced, and each has the permissions the run sets,
// whatever the umask, so its readers' group can open it.
class UniquePlacement : public Replacing {
 protected:
  // The placement is shared state that sinks pick up without being passed it, so the destructor
  // puts the default back; otherwise later tests would run with numbered names.
  UniquePlacement() { setPlacement({.unique = true, .mode = 0640}); }
  ~UniquePlacement() override { setPlacement({}); }
};

TEST_F(UniquePlacement, ATakenNameGetsTheNextNumberAndEveryDocumentStays) {
  dir.write("list.pdf", "old");
  // A umask of 077 would cut 0640 down to 0600, so the mode check at the end shows that the umask
  // has no say.
  const mode_t umask = ::umask(077);
  ReplacingFileSink first(document), second(document), bare(dir.file("informe").string());
  first.write("first");
  second.write("second");
  bare.write("bare");
  // Numbers go by order of finishing, not of creation: list.pdf is taken, so second gets (2) and
  // first then gets (3).
  ASSERT_TRUE(second.finish()) << second.status().message();
  ASSERT_TRUE(first.finish()) << first.status().message();
  // The plain name informe is still free, so bare takes it without a number although informe (2)
  // exists.
  dir.write("informe (2)", "someone else's");
  ASSERT_TRUE(bare.finish()) << bare.status().message();
  ::umask(umask);

  // A space sorts before a full stop, so the numbered names come ahead of list.pdf.
  EXPECT_EQ(names(), (std::vector<std::string>{"informe", "informe (2)", "list (2).pdf",
                                               "list (3).pdf", "list.pdf"}));
  EXPECT_EQ(readFile(document), "old");
  EXPECT_EQ(second.path(), dir.file("list (2).pdf").string());
  EXPECT_EQ(readFile(second.path()), "second");
  EXPECT_EQ(readFile(first.path()), "first");
  EXPECT_EQ(bare.path(), dir.file("informe").string());
  struct stat info {};
  ASSERT_EQ(::stat(first.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

}  // namespace folio::io
