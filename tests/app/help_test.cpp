// What a user asks of the program itself: --help and --version, on stdout, status 0, without
// a screen and whatever else follows.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace folio::app {
namespace {

testing::ProgramResult folioprn(std::vector<std::string> args) {
  return testing::runProgram({FOLIOPRN_BINARY, std::move(args), {{"FOLIOPRN_HEADLESS", "1"}}});
}

TEST(Help, IsTheUsageInSpanishWithTheExitStatuses) {
  for (auto args : {std::vector<std::string>{"--help"}, {"--help", "80", "/LOOK8"}}) {
    auto result = folioprn(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(
        result.out.starts_with("Uso: folioprn <archivo a listar> <80,96,120,140,160 o "
                               "180> <opciones> [<documento>]\n"))
        << result.out;
    for (const char* line : {"\n  0  hecho\n", "\n  2  informe no encontrado\n",
                             "\n  5  el documento se hizo, pero el correo no se envi\u00f3\n",
                             "/LOOK8  PDF", "/SPOOL", "folioprn - <80"})
      EXPECT_NE(result.out.find(line), std::string::npos) << line;
  }
}

TEST(Version, IsTheProgramAndItsVersion) {
  auto result = folioprn({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "folioprn 1.9\n");
  EXPECT_EQ(result.err, "");
}

// Only the first argument asks; a report may still be called so in a later place.
TEST(Help, IsNotAskedByALaterArgument) {
  auto result = folioprn({"nothere.txt", "80", "--help"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace folio::app
