// What every output that writes a document file does alike, run over the table of outputs: a
// back-end that comes into this build is tested here without a line of its own.
#include <gtest/gtest.h>

#include "file_backend_job.h"

namespace folio::testing {
namespace {

INSTANTIATE_TEST_SUITE_P(Outputs, FileBackendTest, ::testing::ValuesIn(fileBackendCases()),
                         [](const auto& info) { return info.param.library; });

TEST_P(FileBackendTest, BareNameGoesToTheDocumentsFolder) {
  auto engine = print("report.txt");
  EXPECT_FALSE(engine->outputFailed());
  EXPECT_TRUE(std::filesystem::exists(dir.file("Documents/report." + GetParam().extension)));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_P(FileBackendTest, FileThatCannotBeCreatedIsReported) {
  const auto missing = dir.file("no such folder") / "report";
  auto engine = print(missing.string());
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_NE(ui.boxes[0].text.find(missing.string()), std::string::npos) << ui.boxes[0].text;
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

TEST_P(FileBackendTest, FullDiskIsReported) {
  std::filesystem::create_symlink("/dev/full", path("full"));
  auto engine = print(dir.file("full").string());
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find(path("full")), std::string::npos) << ui.boxes[0].text;
}

TEST_P(FileBackendTest, PreviewOpensTheFinishedFile) {
  fakeOpener(0);
  auto engine = print(dir.file("shown").string(), {.preview = true});
  EXPECT_FALSE(engine->outputFailed());
  EXPECT_EQ(readFile(dir.file("opened")), path("shown"));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_P(FileBackendTest, PreviewWithoutAnAssociatedProgramSaysWhereTheFileIs) {
  fakeOpener(3);
  auto engine = print(dir.file("shown").string(), {.preview = true});
  EXPECT_FALSE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Information);
  EXPECT_EQ(ui.boxes[0].text,
            std::string(engine::VANTO_MESSAGES(12, GetParam().notAssociatedMessage)) + "\r\r" +
                std::string(engine::VANTO_MESSAGES(12, 36)) + "\r" + path("shown"));
  EXPECT_TRUE(std::filesystem::exists(path("shown")));
}

TEST_P(FileBackendTest, NoPreviewOpensNothing) {
  fakeOpener(0);
  print(dir.file("quiet").string());
  EXPECT_FALSE(std::filesystem::exists(dir.file("opened")));
  EXPECT_TRUE(std::filesystem::exists(path("quiet")));
}

TEST_P(FileBackendTest, FileOfTheSameNameIsReplaced) {
  dir.write("again." + GetParam().extension, std::string(100000, 'x'));
  print(dir.file("again").string());
  EXPECT_EQ(readFile(path("again")).find("xxxx"), std::string::npos);
}

}  // namespace
}  // namespace folio::testing
