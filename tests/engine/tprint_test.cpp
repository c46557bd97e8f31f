// The factory's table and its matching rules.
#include "engine/tprint.h"

#include <gtest/gtest.h>

#include <set>

#include "support/recording_ui.h"

namespace folio::engine {
namespace {

std::string libraryOf(std::unique_ptr<TPRINTBASE> engine) {
  testing::RecordingUi ui;
  engine->Init();
  return engine->cPrintLibrary;
}

TEST(BackendTable, NamesAreUniqueAndNoneHidesALaterOne) {
  auto table = backendTable();
  EXPECT_EQ(table.size(), 11u);
  std::set<std::string_view> names;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
    for (size_t j = i + 1; j < table.size(); ++j)
      EXPECT_FALSE(table[j].name.starts_with(table[i].name)) << table[j].name;
  }
}

TEST(BackendTable, EveryEntryMakesTheBackendOfItsName) {
  for (const auto& entry : backendTable()) {
    // The HTML page is made by the spreadsheet back-end and keeps its library name.
    if (entry.name == "HTMLPRINT") continue;
    EXPECT_EQ(libraryOf(entry.make()), entry.name);
  }
}

TEST(Tprint, MatchesTheBeginningCaseSensitively) {
  EXPECT_EQ(libraryOf(TPRINT("PDFPRINTXYZ")), "PDFPRINT");
  EXPECT_EQ(libraryOf(TPRINT("hbprinter")), "MINIPRINT");  // a text that matches nothing
  EXPECT_EQ(libraryOf(TPRINT("")), "MINIPRINT");
  EXPECT_EQ(libraryOf(TPRINT("DOSPRINT")), "DOSPRINT");
}

TEST(Tprint, WithoutArgumentFollowsTheLibraryVariable) {
  auto& library = VANTO_PRINTLIBRARY();
  library = "hbprinter";
  EXPECT_EQ(libraryOf(TPRINT()), "HBPRINTER");  // no match falls back to HBPRINTER here
  library = "RTFPRINT";
  EXPECT_EQ(libraryOf(TPRINT()), "RTFPRINT");
  library.reset();
  EXPECT_EQ(libraryOf(TPRINT()), "MINIPRINT");
  EXPECT_EQ(library, "MINIPRINT");
}

}  // namespace
}  // namespace folio::engine
