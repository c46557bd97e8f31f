/*
 * Checks which files readSettingsFile accepts and how it words a refusal. Plain files up to
 * kSettingsFileLimit bytes come back whole, even when empty or reached through a link. Everything
 * else in the table must fail with a message that holds both the path and the reason.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

namespace folio::platform {
namespace {

using folio::testing::TempDir;

TEST(SettingsFile, APlainFileUpToTheBoundIsReadWhole) {
  TempDir dir;
  // Exactly the limit, which must still pass; the table below refuses one byte more.
  const std::string bytes(kSettingsFileLimit, 'a');
  auto read = readSettingsFile(dir.write("full.txt", bytes).string());
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read, bytes);
  auto empty = readSettingsFile(dir.write("empty.txt", "").string());
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, "");
  // A link is what it names.
  std::filesystem::create_symlink(dir.file("full.txt"), dir.file("link.txt"));
  EXPECT_TRUE(readSettingsFile(dir.file("link.txt").string()));
}

// Each refusal comes at once, before a byte is read, and names the file and what it is.
TEST(SettingsFile, WhatIsNoPlainFileOfModestSizeIsRefusedSayingWhy) {
  TempDir dir;
  struct Case {
    const char* name;
    std::function<std::string()> make;  // the path to read
    const char* said;
  };
  // The lambdas hold dir by reference and run only in the loop, so dir has to outlive the table
  // and each file is made just before it is read.
  const Case cases[] = {
      {"missing", [&] { return dir.file("none.txt").string(); },
       "no existe el archivo o la carpeta"},
      {"folder",
       [&] {
         std::filesystem::create_directory(dir.file("dir.txt"));
         return dir.file("dir.txt").string();
       },
       "es una carpeta"},
      {"fifo without a writer",
       [&] {
         // A plain blocking open of a FIFO for reading waits until a writer appears, and none ever
         // does here, so the test would hang.
         EXPECT_EQ(::mkfifo(dir.file("fifo.txt").c_str(), 0600), 0);
         return dir.file("fifo.txt").string();
       },
       "(FIFO)"},
      {"/dev/zero", [] { return std::string("/dev/zero"); }, "es un dispositivo"},
      {"link to /dev/zero",
       [&] {
         std::filesystem::create_symlink("/dev/zero", dir.file("zero.txt"));
         return dir.file("zero.txt").string();
       },
       "es un dispositivo"},
      {"one byte over",
       [&] { return dir.write("big.txt", std::string(kSettingsFileLimit + 1, 'a')).string(); },
       "pasa de 64 KiB"},
      {"sparse 16 GiB",
       [&] {
         const auto path = dir.write("sparse.txt", "");
         // 1 << 34 bytes is 16 GiB. Growing the file this way writes no data, so on file systems
         // with sparse files it takes almost no disk space.
         std::filesystem::resize_file(path, std::uintmax_t(1) << 34);
         return path.string();
       },
       "pasa de 64 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make();
    auto read = readSettingsFile(path);
    // Ends the whole test, not just this row, because message() below is meant for a failed read.
    ASSERT_FALSE(read);
    EXPECT_NE(read.message().find(path), std::string::npos) << read.message();
    EXPECT_NE(read.message().find(c.said), std::string::npos) << read.message();
  }
}

}  // namespace
}  // namespace folio::platform
