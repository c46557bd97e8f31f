// The table of outputs: the orders the option choice and the factory rely on, and the rows the
// mail hand-off and the file back-end tests read.
#include "engine/outputs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/recording_ui.h"

namespace folio::engine {
namespace {

TEST(Outputs, OptionsInTheOrderTheCommandLineTestsThem) {
  std::vector<std::string_view> options;
  for (const auto& output : outputs()) options.push_back(output.option);
  // There is no /LOOK1; the default output has no option.
  EXPECT_EQ(options, (std::vector<std::string_view>{"", "/LOOK2", "/LOOK3", "/LOOK4", "/LOOK5",
                                                    "/LOOK6", "/LOOK7", "/LOOK8", "/LOOK9",
                                                    "/LOOKA", "/LOOKB"}));
  EXPECT_EQ(defaultOutput().library, "HBPRINTER");
  // Options are tested as texts anywhere in the string: none may contain another.
  for (const auto& a : outputs()) {
    for (const auto& b : outputs()) {
      if (&a == &b || a.option.empty()) continue;
      EXPECT_EQ(b.option.find(a.option), std::string_view::npos) << a.option << " " << b.option;
    }
  }
}

TEST(Outputs, NamesAreUniqueAndNoneBeginsWithAnother) {
  std::set<std::string_view> names;
  for (const auto& a : outputs()) {
    EXPECT_TRUE(names.insert(a.library).second) << a.library;
    for (const auto& b : outputs()) {
      if (&a != &b) {
        EXPECT_FALSE(b.library.starts_with(a.library)) << b.library;
      }
    }
  }
  EXPECT_EQ(names.size(), 11u);
  for (const auto& output : outputs()) EXPECT_EQ(outputForLibrary(output.library), &output);
  EXPECT_EQ(outputForLibrary("PDFPRINTXYZ")->library, "PDFPRINT");
  EXPECT_EQ(outputForLibrary("pdfprint"), nullptr);
}

TEST(Outputs, EveryRowMakesTheBackendOfItsName) {
  testing::RecordingUi ui;
  for (const auto& output : outputs()) {
    // The HTML page is made by the spreadsheet back-end and keeps its library name.
    if (output.library == "HTMLPRINT") continue;
    auto engine = output.make(output.library);
    engine->Init();
    EXPECT_EQ(engine->cPrintLibrary, output.library);
  }
}

TEST(Outputs, DocumentsAndTheirExtensions) {
  std::vector<std::string_view> mailed;
  for (const auto& output : outputs()) {
    if (output.document == Document::Mailed) mailed.push_back(output.option);
    EXPECT_EQ(output.extension.empty(), output.document == Document::None) << output.library;
    if (!output.extension.empty()) {
      EXPECT_TRUE(output.extension.starts_with('.')) << output.library;
    }
  }
  // The back-ends that write a document file, as the mail hand-off has always known them.
  EXPECT_EQ(mailed, (std::vector<std::string_view>{"/LOOK4", "/LOOK5", "/LOOK6", "/LOOK7",
                                                   "/LOOK8", "/LOOK9"}));
}

}  // namespace
}  // namespace folio::engine
