// The office module as the program opens it: a program without its own module, or with one it
// cannot use, cannot start an office job (message 44, exit 3) and says why on stderr; whatever
// the module's objects throw reaches the engine as the program's own OfficeError.
#include "office/module_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "office/module_objects.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::office {
namespace {

namespace fs = std::filesystem;

struct UnusableModuleCase {
  std::string name;
  std::function<void(const fs::path& module)> place;  // puts whatever lies where the module goes
  std::string why;                                    // in the stderr line
};
void PrintTo(const UnusableModuleCase& c, std::ostream* out) { *out << c.name; }

class UnusableModule : public ::testing::TestWithParam<UnusableModuleCase> {};

// A copy of the program in bin/ of a folder of its own, whose lib/folioprn holds no module of
// this build.
TEST_P(UnusableModule, IsExitThreeWithMessage44AndTheReasonOnStderr) {
  testing::TempDir dir;
  const fs::path program = dir.file("bin/folioprn");
  const fs::path module = dir.file("lib/folioprn/folioprn-office.so");
  fs::create_directories(program.parent_path());
  fs::create_directories(module.parent_path());
  fs::copy_file(FOLIOPRN_BINARY, program);
  GetParam().place(module);
  dir.write("R.TXT", "one line\r\n");
  const auto result =
      testing::runProgram({program,
                           {"R.TXT", "80", "/LOOK9/DEL", "none"},
                           {{"FOLIOPRN_HEADLESS", "1"}, {"XDG_DOCUMENTS_DIR", dir.path()}},
                           dir.path().string()});
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_NE(result.err.find("No se detect\xC3\xB3 OpenCalc !!!"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("bin/../lib/folioprn/folioprn-office.so"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(GetParam().why), std::string::npos) << result.err;
  EXPECT_TRUE(fs::exists(dir.file("R.TXT")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableModule,
    ::testing::Values(
        UnusableModuleCase{"Missing", [](const fs::path&) {}, "No such file or directory"},
        UnusableModuleCase{
            "NotAModule",
            [](const fs::path& module) { std::ofstream(module) << std::string(4096, 'x'); },
            "invalid ELF header"},
        UnusableModuleCase{
            "OfAnotherBuild",
            [](const fs::path& module) { fs::copy_file(FOLIOPRN_STALE_OFFICE_MODULE, module); },
            "belongs to another build of the program (interface 0.0-stale"}),
    [](const auto& row) { return row.param.name; });

// A module's office whose objects throw what they like.
class ThrowingOffice final : public Office {
 public:
  explicit ThrowingOffice(std::function<void()> fail) : fail_(std::move(fail)) {}
  std::unique_ptr<SpreadsheetDocument> newHiddenSpreadsheet() override {
    fail_();
    return nullptr;
  }

 private:
  std::function<void()> fail_;
};

TEST(ModuleOffice, WhatTheModuleThrowsIsAnOfficeErrorWithItsWords) {
  struct Case {
    std::function<void()> fail;
    std::string what;
  };
  const std::vector<Case> cases = {
      {[] { throw std::runtime_error("the office refused"); }, "the office refused"},
      {[] { throw std::bad_alloc(); }, std::bad_alloc().what()},
      {[] { throw 44; }, kUnknownModuleFailure},
  };
  for (const auto& [fail, what] : cases) {
    ThrowingOffice inner(fail);
    ModuleOffice office(inner);
    try {
      office.newHiddenSpreadsheet();
      ADD_FAILURE() << "nothing thrown for " << what;
    } catch (const OfficeError& e) {
      EXPECT_EQ(std::string(e.what()), what);
    }
  }
}

}  // namespace
}  // namespace folio::office
