// BURST.INI: the keys a burst run is set with, and a clear error naming the line of any that is
// wrong; and the option itself, which no other option's text may touch.
#include "report/burst_settings.h"

#include <gtest/gtest.h>

#include "engine/outputs.h"
#include "platform/codepage.h"
#include "report/burst_run.h"
#include "report/job_options.h"
#include "report/option_table.h"

namespace folio::report {
namespace {

// The text is UTF-8 with CR LF line ends. The literal is broken after \xAD because the "a" that
// follows would be read as one more hexadecimal digit.
constexpr std::string_view kSample =
    "; facturas del d\xC3\xAD"
    "a\r\n"
    "[burst]\r\n"
    "split=key\r\n"
    "key=Factura N[\xC2\xBA\xC2\xB0o.]* *([0-9]+)\r\n"
    "name={key}\r\n"
    "mail=yes\r\n"
    "address=[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}\r\n";

TEST(BurstSettings, TheSampleOfTheUsersGuide) {
  auto settings = parseBurstSettings(kSample, "BURST.INI");
  ASSERT_TRUE(settings) << settings.message();
  EXPECT_EQ(settings->split, Split::Key);
  EXPECT_EQ(settings->key, "Factura N[\xC2\xBA\xC2\xB0o.]* *([0-9]+)");
  EXPECT_EQ(settings->keyLine, 4);
  EXPECT_EQ(settings->name, "{key}");
  EXPECT_TRUE(settings->mail);
  EXPECT_EQ(settings->address, "[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}");
  EXPECT_EQ(settings->addressLine, 7);
}

// The key= under [otra] must not leak into the result, and the blanks around names and values are
// dropped. The lone byte \xBA is not valid UTF-8, so the text is taken as Windows-1252 and the key
// comes out with the pair \xC2\xBA.
TEST(BurstSettings, DefaultsCommentsOtherSectionsAndWindows1252) {
  // A DOS editor's file: Windows-1252, upper-case keys and values, another section first.
  auto settings = parseBurstSettings(
      "[otra]\nkey=nada\n# comentario\n[BURST]\nSPLIT = PAGE\n  MAIL=No\nkey=N\xBA ([0-9]+)\n",
      "burst.ini");
  ASSERT_TRUE(settings) << settings.message();
  EXPECT_EQ(settings->split, Split::Page);
  EXPECT_FALSE(settings->mail);
  EXPECT_EQ(settings->key, "N\xC2\xBA ([0-9]+)");
  EXPECT_EQ(settings->name, "{report} {n}");  // the default when pages are the parts
  // With a key= and no split= line, the default name is made from the key instead of the page
  // number.
  EXPECT_EQ(parseBurstSettings("[burst]\nkey=([0-9]+)\n", "B")->name, "{key}");
}

// A fault found on a line gives the file and that line. Something absent, such as the section or a
// needed key=, has no line to point at, so its message gives the file alone.
TEST(BurstSettings, AWrongLineIsNamedWithItsNumber) {
  struct Case {
    std::string_view text;
    std::string_view said;
  };
  // The expected messages are single-byte Windows-1252 (\xED, \xF3, \xAB), unlike the setting
  // values, which are UTF-8. They are compared as beginnings, so what follows them may change
  // freely.
  const Case cases[] = {
      {"[burst]\nsplit=key\nkey=x\nadress=y\n",
       "B.INI, l\xEDnea 4: clave desconocida \xAB"
       "adress\xBB"},
      {"[burst]\nsplit=pagina\n", "B.INI, l\xEDnea 2: split= es key o page"},
      {"[burst]\nkey=x\nmail=si\n", "B.INI, l\xEDnea 3: mail= es yes o no"},
      {"[burst]\nkey=x\nname=../{key}\n", "B.INI, l\xEDnea 3: name= no puede llevar"},
      {"[burst]\nkey=x\nname={key}.v2\n", "B.INI, l\xEDnea 3: name= no puede llevar"},
      {"[burst]\nkey\n", "B.INI, l\xEDnea 2: se espera clave=valor"},
      {"split=key\nkey=x\n", "B.INI: falta la secci\xF3n [burst]"},
      {"[burst]\nsplit=key\n", "B.INI: split=key necesita key="},
      {"[burst]\nkey=x\nmail=yes\n", "B.INI: mail=yes necesita address="},
  };
  for (const Case& c : cases) {
    auto settings = parseBurstSettings(c.text, "B.INI");
    ASSERT_FALSE(settings) << c.text;
    EXPECT_TRUE(settings.message().starts_with(c.said)) << settings.message();
  }
}

// Options are found as text anywhere in the option string, so containment matters both ways: an
// option containing /BURST would switch bursting on, and one contained in it would be switched on
// by /BURST.
TEST(BurstOption, NoOtherOptionContainsItNorIsContainedInIt) {
  std::vector<std::string_view> options;
  for (const OptionRow& row : optionTable()) options.push_back(row.text);
  for (const auto& output : engine::outputs()) options.push_back(output.option);
  for (std::string_view option : options) {
    // The burst option trivially contains itself, and an empty text is found in every string, so
    // either would fail the checks without a real overlap.
    if (option == kBurstOption || option.empty()) continue;
    EXPECT_EQ(option.find(kBurstOption), std::string_view::npos) << option;
    EXPECT_EQ(kBurstOption.find(option), std::string_view::npos) << option;
  }
  EXPECT_TRUE(parseJobOptions("/LOOK8/BURST/EMAIL1").burst);
  EXPECT_FALSE(parseJobOptions("/LOOK8/BAR/EMAIL1").burst);
  EXPECT_EQ(unknownOptionText("/LOOK8/BURST/EMAIL1"), "");
}

TEST(BurstOption, OnlyFileOutputsWithoutPreviewBurst) {
  // The last entry has no /BURST, so there is nothing to refuse and the answer is nullopt as well.
  for (const char* options : {"/LOOK4/BURST", "/LOOK5/BURST", "/LOOK6/BURST", "/LOOK7/BURST",
                              "/LOOK8/BURST", "/LOOK9/BURST", "/LOOKB/BURST", "/LOOK8"})
    EXPECT_EQ(burstRefusal(parseJobOptions(options)), std::nullopt) << options;
  // /LOOK8 bursts in the list above, so in "/LOOK8/PRE/BURST" it is the preview that brings the
  // refusal.
  for (const char* options :
       {"/BURST", "/LOOK2/BURST", "/LOOK3/BURST", "/LOOKA/BURST", "/LOOK8/PRE/BURST"})
    EXPECT_NE(burstRefusal(parseJobOptions(options)), std::nullopt) << options;
}

}  // namespace
}  // namespace folio::report
