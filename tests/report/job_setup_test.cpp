// What an option string asks of the engine, and the option helpers it is read with.
#include "report/job_setup.h"

#include <gtest/gtest.h>

#include "report/job_options.h"
#include "report/options.h"
#include "report/paper_names.h"

namespace folio::report {
namespace {

// The call is qualified because the plain name would find this helper first and hide the function
// under test.
JobSetup jobSetup(std::string options, bool spooler) {
  return report::jobSetup(parseJobOptions(std::move(options)).setup, spooler);
}

// The last argument is the most characters read after the name: "/BIN1234" with 3 gives 123, and
// "/MAR5/PRE" with 2 reads "5/" and stops at the slash. A missing name and a name without digits
// both give 0, so the caller cannot tell them apart.
TEST(OptionNumbers, ReadTheNumberTheCharactersBeginWith) {
  EXPECT_EQ(numberAfter("/MAR05/PRE", "MAR", 2), 5);
  EXPECT_EQ(numberAfter("/MAR5/PRE", "MAR", 2), 5);
  EXPECT_EQ(numberAfter("/MAR/PRE", "MAR", 2), 0);
  EXPECT_EQ(numberAfter("/MAR 7", "MAR", 2), 7);
  EXPECT_EQ(numberAfter("/BIN15", "/BIN", 3), 15);
  EXPECT_EQ(numberAfter("/BIN1234", "/BIN", 3), 123);
  EXPECT_EQ(numberAfter("/PRE", "MAR", 2), 0);
}

TEST(PaperNames, FirstEntryThatBeginsWithTheName) {
  EXPECT_EQ(paperNames().size(), 118u);
  // The number is the entry's place counted from 1, and the first entry that begins with the name
  // wins. DMPAPER_A4 must therefore stand before DMPAPER_A4SMALL, or the short name would find the
  // longer one. An empty name begins every entry and gives 1, while "A4" begins none.
  EXPECT_EQ(paperSizeNumber("DMPAPER_A4"), 9);
  EXPECT_EQ(paperSizeNumber("DMPAPER_A4SMALL"), 10);
  EXPECT_EQ(paperSizeNumber("DMPAPER_A"), 8);
  EXPECT_EQ(paperSizeNumber(""), 1);
  EXPECT_EQ(paperSizeNumber("A4"), std::nullopt);
  EXPECT_EQ(paperSizeNumber("DMPAPER_PENV_10_ROTATED"), 118);
  EXPECT_EQ(paperSizeNumber("DMPAPER_RESERVED_49"), 49);
  // Every full name finds its own place.
  for (size_t i = 0; i < paperNames().size(); ++i)
    EXPECT_EQ(paperSizeNumber(paperNames()[i]), static_cast<int>(i + 1)) << paperNames()[i];
}

TEST(JobSetup, PaperPrinterBinAndOrientation) {
  // The paper name stands in braces and the printer name in brackets, where underscores stand for
  // blanks.
  auto setup = jobSetup("/PAPERSIZE{DMPAPER_A4}/APA/IMP[HP_LASERJET_4]/BIN7", false);
  EXPECT_EQ(setup.paperSize, 9);
  EXPECT_TRUE(setup.landscape);
  EXPECT_EQ(setup.printer, "HP LASERJET 4");
  EXPECT_EQ(setup.bin, 7);
  EXPECT_EQ(jobSetup("/PAPERSIZE", false).paperSize, 1);  // no braces: Letter
  EXPECT_EQ(jobSetup("/PAPERSIZE{A4}", false).paperSize, std::nullopt);
  EXPECT_EQ(jobSetup("/PRE", false).paperSize, std::nullopt);
  // An /IMP without brackets gives an empty name, which is not the same as nullopt, the answer
  // when no printer option is present.
  EXPECT_EQ(jobSetup("/IMP", false).printer, "");
  EXPECT_EQ(jobSetup("/PRE", false).printer, std::nullopt);
  EXPECT_EQ(jobSetup("/BIN/PRE", false).bin, 0);
}

TEST(JobSetup, SelectionPreviewAndVisibility) {
  struct Case {
    const char* options;
    bool spooler, select, preview, visible;
  };
  // The spooler turns off preview and visibility even when /PRE asks for them. /SPOOL also sets
  // select, because the text "/S" is found inside it.
  for (auto c : {Case{"/SEL/PRE", false, true, true, true}, Case{"/PRE", false, false, true, true},
                 Case{"/SPOOL/PRE", true, true, false, false}, Case{"/S", false, true, false, true},
                 Case{"/NOVER", false, false, false, false}, Case{"", true, false, false, false}}) {
    auto setup = jobSetup(c.options, c.spooler);
    EXPECT_EQ(setup.select, c.select) << c.options;
    EXPECT_EQ(setup.preview, c.preview) << c.options;
    EXPECT_EQ(setup.visible, c.visible) << c.options;
  }
}

TEST(JobSetup, FontFace) {
  EXPECT_EQ(jobSetup("", false).fontFace, "Courier New");
  EXPECT_EQ(jobSetup("/TNR", false).fontFace, "Times new Roman");
  // The face named first in the string does not win here: Arial is taken although /TNR comes
  // before it.
  EXPECT_EQ(jobSetup("/TNR/ARIAL", false).fontFace, "Arial");
  EXPECT_EQ(jobSetup("/NOANSI/TNR", false).fontFace, "Times new Roman");
  // Without a linedraw.ttf known to fontconfig /NOANSI keeps Courier New.
  EXPECT_EQ(jobSetup("/NOANSI", false).fontFace, "Courier New");
}

}  // namespace
}  // namespace folio::report
