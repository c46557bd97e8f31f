/*
 * Checks how a report's logo is chosen, read and printed. The option string gives the name of a
 * definition file, whose five lines hold the image and its top, left, bottom and right;
 * LogoOverlay turns them into image calls on the back-end, once for the first page and again after
 * page breaks when MUL is set. The parsing tests work on text alone. The Overlay tests run inside
 * a temporary working folder, because the definition and the image are looked up by relative
 * names, and they compare the recorded calls and message boxes.
 */
#include "report/logo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/recording_backend.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace folio::report {
namespace {

LogoOptions logoOptions(std::string options) { return parseJobOptions(std::move(options)).logo; }

TEST(LogoDefinition, FiveLinesWithEitherLineEnd) {
  // Blanks and tabs before a number are skipped, and lines after the fifth are ignored.
  auto crlf = parseLogoDefinition("C:\\LOGOS\\FIRM.JPG\r\n1\r\n 10\r\n\t5.5\r\n30\r\n");
  auto lf = parseLogoDefinition("C:\\LOGOS\\FIRM.JPG\n1\n 10\n\t5.5\n30\nignored\n");
  ASSERT_TRUE(crlf && lf);
  for (const auto& logo : {*crlf, *lf}) {
    EXPECT_EQ(logo.image, "C:\\LOGOS\\FIRM.JPG");
    EXPECT_EQ(logo.top, 1);
    EXPECT_EQ(logo.left, 10);
    EXPECT_EQ(logo.bottom, 5.5);
    EXPECT_EQ(logo.right, 30);
  }
  // A line that is not a number does not refuse the definition; it reads as 0.
  EXPECT_EQ(parseLogoDefinition("x\n1\n2\nabc\n4\n")->bottom, 0);
  EXPECT_FALSE(parseLogoDefinition("x\n1\n2\n3\n4"));  // the fifth line needs its line end
  EXPECT_FALSE(parseLogoDefinition(""));
}

// Two marks enclose a name. None or three fall back to LOGO.DAT silently, while a single mark
// falls back too but shows a message, which is why the boxes are checked empty just before that
// case.
TEST(LogoDefinition, NameBetweenExactlyTwoMarks) {
  testing::RecordingUi ui;
  EXPECT_EQ(logoDefinitionName(logoOptions("/GRA!MY.DAT!")), "MY.DAT");
  EXPECT_EQ(logoDefinitionName(logoOptions("/GRA")), "LOGO.DAT");
  EXPECT_EQ(logoDefinitionName(logoOptions("/GRA!A!B!")), "LOGO.DAT");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(logoDefinitionName(logoOptions("/GRA!MY.DAT")), "LOGO.DAT");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Mensaje");
  EXPECT_EQ(ui.boxes[0].text, "Se presume que le falto una comilla, revise...");
}

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  // The working folder belongs to the whole process, so it must be put back for later tests.
  // TearDown runs before the members are destroyed, so the process has already left dir when its
  // destructor runs.
  void TearDown() override { std::filesystem::current_path(previous); }
  testing::RecordingUi ui;
  testing::TempDir dir;
  std::filesystem::path previous;
  testing::RecordingBackend engine;
};

TEST_F(Overlay, MarginNarrowsTheImageAndMulRepeatsIt) {
  dir.write("logo.dat", "firm.jpg\n1\n10\n5\n30\n");
  dir.write("firm.jpg", "x");
  // The margin of 5 moves only the left edge, from 10 to 15; the right edge stays at 30, so the
  // image loses 5 of its width. The default name LOGO.DAT finds the file written as logo.dat.
  LogoOverlay logo(logoOptions("/GRA/MUL"), 5);
  logo.printFirstPage(engine);
  logo.printAfterPageBreak(engine);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"PrintImageX 1,15,5,30 firm.jpg",
                                                    "PrintImageX 1,15,5,30 firm.jpg"}));
}

// The overlays share one recorder of boxes and one of calls, so the counts add up from step to
// step.
TEST_F(Overlay, MissingFilesAreSaidAndHandledAsTheProgramAlwaysDid) {
  LogoOverlay none(logoOptions("/GRA"), 0);
  none.printFirstPage(engine);
  EXPECT_TRUE(engine.calls.empty());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Archivo de definicion de grafico no encontrado");
  EXPECT_EQ(ui.boxes[0].title, "mensaje");

  dir.write("LOGO.DAT", "NOPE.JPG\n1\n2\n3\n4\n");
  LogoOverlay missingImage(logoOptions("/GRA"), 0);
  // A missing image is announced, yet the call still goes to the back-end; a missing definition,
  // above, prints nothing.
  missingImage.printFirstPage(engine);
  missingImage.printAfterPageBreak(engine);  // no MUL: first page only
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Archivo de grafico no encontrado");
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"PrintImageX 1,2,3,4 NOPE.JPG"}));

  // LOGO.DAT is still in the folder, but without /GRA nothing is printed: the one call counted is
  // the one made before.
  LogoOverlay withoutGra(logoOptions("MUL"), 0);
  withoutGra.printFirstPage(engine);
  EXPECT_EQ(engine.calls.size(), 1u);
}

TEST_F(Overlay, ADefinitionThatIsNoRegularFileIsLeftOut) {
  std::filesystem::create_directory(dir.file("LOGO.DAT"));
  // Opening a pipe to read normally waits for a writer, and /dev/zero has no end, so reading
  // either as a definition could hang the test.
  ASSERT_EQ(::mkfifo(dir.file("PIPE.DAT").c_str(), 0600), 0);  // nobody ever writes to it
  // The option string is upper-cased: /DEV/ZERO finds /dev/zero without regard to case.
  for (const char* options : {"/GRA/MUL", "/GRA!PIPE.DAT!", "/GRA!/DEV/ZERO!"}) {
    LogoOverlay logo(logoOptions(options), 0);
    logo.printFirstPage(engine);
    EXPECT_FALSE(logo.repeats()) << options;
  }
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(ui.boxes.empty());  // it is there, so "no encontrado" would be wrong
}

// A definition is five short lines: a file past the settings' bound is not one, and its length
// (a sparse 16 GiB here) costs nothing.
TEST_F(Overlay, ADefinitionOverTheSettingsBoundIsLeftOutAndSaidSo) {
  {
    std::ofstream big(dir.file("LOGO.DAT"), std::ios::binary);
    big << "firm.jpg\n1\n2\n3\n4\n";
    // The shift by 34 gives 16 GiB and needs the wide type, as it would overflow a 32-bit int. The
    // file starts with a valid definition, so only its size can be the reason to leave it out.
    big.seekp(std::streamoff(1) << 34);
    big << "x";
  }
  dir.write("firm.jpg", "x");
  ::testing::internal::CaptureStderr();
  // The capture is already on here, so the message is caught whether the constructor or the
  // printing writes it.
  LogoOverlay logo(logoOptions("/GRA"), 0);
  logo.printFirstPage(engine);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_NE(err.find("LOGO.DAT pasa de 64 KiB"), std::string::npos) << err;
}

}  // namespace
}  // namespace folio::report
