// The factory's matching rules.
#include "engine/tprint.h"

#include <gtest/gtest.h>

#include "support/recording_ui.h"

namespace folio::engine {
namespace {

std::string libraryOf(std::unique_ptr<TPRINTBASE> engine) {
  testing::RecordingUi ui;
  engine->Init();
  return engine->cPrintLibrary;
}

TEST(Tprint, MatchesTheBeginningCaseSensitively) {
  EXPECT_EQ(libraryOf(TPRINT("PDFPRINTXYZ")), "PDFPRINT");
  EXPECT_EQ(libraryOf(TPRINT("hbprinter")), "MINIPRINT");  // a text that matches nothing
  EXPECT_EQ(libraryOf(TPRINT("")), "MINIPRINT");
  EXPECT_EQ(libraryOf(TPRINT("DOSPRINT")), "DOSPRINT");
}

TEST(Tprint, WithoutArgumentFollowsTheLibraryVariable) {
  std::optional<std::string> library;
  library = "hbprinter";
  EXPECT_EQ(libraryOf(TPRINT(library)), "HBPRINTER");  // no match falls back to HBPRINTER here
  library = "RTFPRINT";
  EXPECT_EQ(libraryOf(TPRINT(library)), "RTFPRINT");
  library.reset();
  EXPECT_EQ(libraryOf(TPRINT(library)), "MINIPRINT");
  EXPECT_EQ(library, "MINIPRINT");
}

}  // namespace
}  // namespace folio::engine
