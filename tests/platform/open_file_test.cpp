/*
 * Checks that a document is handed to xdg-open as exactly one argument and that a failed start or
 * exit is reported. The fixture's script leaves a record file that the tests read back once the
 * call returns.
 */
#include "platform/open_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::platform {
namespace {

using folio::testing::readFile;
using folio::testing::ScopedEnv;
namespace fs = std::filesystem;

// A PATH holding only a stand-in xdg-open that writes its argument count and arguments, one a
// line, to $RECORD, and exits with $STATUS.
class OpenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    auto script = tree.write("bin/xdg-open",
                             "#!/bin/sh\n"
                             "printf '%s\\n' \"$#\" \"$@\" > \"$RECORD\"\n"
                             "exit \"${STATUS:-0}\"\n");
    // Without execute permission the script could not be started through PATH.
    fs::permissions(script, fs::perms::owner_all);
  }

  folio::testing::TempDir tree;
  // Since PATH has no other folder, the script can use only what the shell itself provides, such
  // as printf.
  ScopedEnv path{"PATH", tree.path().string() + "/bin"};
  ScopedEnv record{"RECORD", tree.path().string() + "/record"};
  ScopedEnv status{"STATUS", std::nullopt};
};

TEST_F(OpenFile, PassesThePathAsOneArgumentWithoutAShell) {
  std::string document = tree.path().string() + "/Mis informes; touch INJECTED $(id) 'x'.pdf";
  // The semicolon, blanks, quotes and $(id) would each mean something to a shell; the record must
  // show a count of 1 and the name unchanged.
  EXPECT_TRUE(openWithAssociatedProgram(document));
  EXPECT_EQ(readFile(tree.file("record")), "1\n" + document + "\n");
  EXPECT_FALSE(fs::exists(tree.file("INJECTED")));
}

TEST_F(OpenFile, ANameLikeAnOptionStaysAFileName) {
  EXPECT_TRUE(openWithAssociatedProgram("--version.pdf"));
  EXPECT_EQ(readFile(tree.file("record")), "1\n./--version.pdf\n");
}

TEST_F(OpenFile, NonZeroExitIsFailure) {
  // The script inherits this variable and exits with 3.
  ScopedEnv failing("STATUS", "3");
  EXPECT_FALSE(openWithAssociatedProgram("/tmp/list.pdf"));
}

TEST_F(OpenFile, MissingXdgOpenIsFailure) {
  ScopedEnv empty("PATH", tree.path().string() + "/nowhere");
  EXPECT_FALSE(openWithAssociatedProgram("/tmp/list.pdf"));
}

}  // namespace
}  // namespace folio::platform
