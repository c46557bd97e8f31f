// Small documents whose every byte is fixed, compared whole with committed files. The checks
// beside each comparison say what the file shows. FOLIOPRN_UPDATE_GOLDEN=1 rewrites the files.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "pdf/h_pdf.h"
#include "pdf/pdf_content.h"
#include "pdf/pdf_peers.h"
#include "support/temp_dir.h"

namespace folio::pdf {
namespace {

// The writer puts this time into /CreationDate, so a fixed value is what lets whole files be
// compared byte for byte.
constexpr Timestamp kCreated{2026, 1, 2, 3, 4, 5};

std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(FOLIOPRN_SOURCE_DIR) / "tests/pdf/golden" / name;
}

// Compares the bytes with the committed file. When the variable is set, whatever its value, the
// file is written first and then read back, so the comparison passes and only the checks in the
// tests and qpdf still judge the output.
void expectGolden(const std::string& name, const std::string& bytes) {
  auto path = goldenPath(name);
  if (std::getenv("FOLIOPRN_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string want = testing::readBytes(path);
  ASSERT_FALSE(want.empty()) << "no golden file " << path
                             << " (FOLIOPRN_UPDATE_GOLDEN=1 writes it)";
  if (bytes != want) {
    // Finds the first differing byte and shows 80 bytes of each side, starting 40 before it: a
    // difference at byte 100 shows bytes 60 to 139. If one side is a prefix of the other, the loop
    // stops at the shorter length, which substr still accepts as a start.
    std::size_t at = 0;
    while (at < bytes.size() && at < want.size() && bytes[at] == want[at]) ++at;
    std::size_t from = at < 40 ? 0 : at - 40;
    ADD_FAILURE() << name << " differs at byte " << at << "\nwant: " << want.substr(from, 80)
                  << "\ngot:  " << bytes.substr(from, 80);
  }
  testing::expectQpdfClean(path);
}

// Moves on by one byte after each match, so overlapping matches count too.
std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string black() { return colourEscape(0, 0, 0); }

// Two tests share this document, one under the default locale and one under a Spanish locale, and
// both expect nine_objects.pdf. The data is taken after Close, when the trailer has been written.
std::string nineObjects() {
  io::MemorySink sink;
  TPDF pdf(sink, kCreated);
  pdf.NewPage();
  pdf.AtSay(black() + "Hello", 20, 10);
  EXPECT_TRUE(pdf.Close());
  return sink.data();
}

TEST(PdfGolden, OneTextInTheStartingFontMakesNineObjects) {
  const std::string out = nineObjects();

  // Matches object headers only, since references end in "0 R". Nine objects plus the free entry 0
  // give the /Size 10 checked below.
  EXPECT_EQ(count(out, " 0 obj"), 9u);
  EXPECT_NE(out.find("/Font\r\n<<\r\n/Fo1 6 0 R\r\n>>"), std::string::npos);
  EXPECT_NE(out.find("6 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Name /Fo1\r\n"
                     "/BaseFont /Courier\r\n"),
            std::string::npos);
  EXPECT_NE(out.find("/Outlines 9 0 R"), std::string::npos);
  EXPECT_NE(out.find("trailer << /Size 10 /Root 8 0 R /Info 7 0 R >>"), std::string::npos);
  EXPECT_NE(out.find("/CreationDate (D:20260102030405)"), std::string::npos);
  expectGolden("nine_objects.pdf", out);
}

TEST(PdfGolden, A4LandscapeSwapsTheMediaBox) {
  io::MemorySink sink;
  TPDF pdf(sink, kCreated);
  pdf.NewPage({.size = "A4", .orientation = Orientation::Landscape});
  pdf.AtSay(black() + "A4 landscape", 20, 10);
  ASSERT_TRUE(pdf.Close());
  // A4 is 8.27 by 11.69 inches here: 11.69 * 72 = 841.68 and 8.27 * 72 = 595.44, with the longer
  // side first.
  EXPECT_NE(sink.data().find("/MediaBox [ 0 0 841.68 595.44 ]"), std::string::npos);
  expectGolden("a4_landscape.pdf", sink.data());
}

TEST(PdfGolden, ContentOperatorsOfTextsAndBoxes) {
  io::MemorySink sink;
  TPDF pdf(sink, kCreated);
  pdf.NewPage();
  pdf.SetFont("COURIER", 0, 10);
  pdf.AtSay(black() + "first", 20, 10);
  // Sets the same font and size again, which must not produce a second Tf. With the Helvetica
  // below, two remain.
  pdf.SetFont("COURIER", 0, 10);
  pdf.AtSay(black() + "second", 25, 10);
  pdf.AtSay(colourEscape(255, 0, 128) + "(a) back\\slash", 30, 10);
  pdf.SetFont("helvetica", 1, 12);
  pdf.AtSay(black() + "bold", 35, 10);
  pdf.AtSay(black() + "    ", 40, 10);  // blank: nothing
  pdf.Box(50, 10, 60, 30, 0, 1, black());
  pdf.Box(70, 10, 80, 30, 0.5, 0);
  // Normalised to top 90 and left 10. The last argument is a shade in percent: 20 gives 0.80 g, as
  // 1 gives 0.99 g in the first box.
  pdf.Box(100, 30, 90, 10, 0, 20);  // corners swapped
  ASSERT_TRUE(pdf.Close());
  const std::string& out = sink.data();

  EXPECT_EQ(count(out, " Tf"), 2u) << "the font operator goes out once per font and size";
  EXPECT_EQ(count(out, " rg"), 2u) << "the pink text and the filled box: black texts set no colour";
  const auto texts = testing::shownTexts(out);
  // Positions go in as millimetres from the top left and come out as points from the bottom left:
  // 10 mm is 28.35, and 20 mm down is 792 - 56.69 = 735.31. Colour 128 becomes 128 / 255 = 0.50.
  const std::vector<std::vector<std::string>> want = {
      {"28.35 735.31", "first", "/Fo1 10.00", "0.00 0.00 0.00"},
      {"28.35 721.13", "second", "/Fo1 10.00", "0.00 0.00 0.00"},
      {"28.35 706.96", "(a) back\\slash", "/Fo1 10.00", "1.00 0.00 0.50"},
      {"28.35 692.79", "bold", "/Fo2 12.00", "0.00 0.00 0.00"}};  // the blank text draws nothing
  ASSERT_EQ(texts.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(
        (std::vector<std::string>{texts[i].at, texts[i].text, texts[i].font, texts[i].colour}),
        want[i]);
  EXPECT_NE(out.find("(\\(a\\) back\\\\slash)"), std::string::npos);
  // Boxes sit 0.5 mm to the right of the given column: 10.5 mm is 29.76 points. The height is
  // negative because the rectangle is drawn downwards from its top edge.
  EXPECT_NE(out.find("\n0.99 g 0.00 0.00 0.00 rg 29.76 650.27 56.69 -28.35 re f 0 g"),
            std::string::npos);
  EXPECT_EQ(count(out, " re f"), 6u) << "a filled box and four bars outline a bordered box";
  EXPECT_NE(out.find("\n29.76 593.57 56.69 -1.42 re f"), std::string::npos) << "top bar";
  EXPECT_NE(out.find("\n0.80 g 29.76 536.88 56.69 -28.35 re f 0 g"), std::string::npos);
  // Fo1 is Courier, Fo2 Helvetica-Bold, each once in the page's font dictionary.
  EXPECT_NE(out.find("/Font\r\n<<\r\n/Fo1 6 0 R\r\n/Fo2 7 0 R\r\n>>"), std::string::npos);
  expectGolden("content_operators.pdf", out);
}

// Page 2 adds a font, page 3 stays empty: numbers follow on, every page is counted and written.
TEST(PdfGolden, PagesNumberTheirObjectsInTurn) {
  io::MemorySink sink;
  TPDF pdf(sink, kCreated);
  pdf.NewPage({.size = "LEGAL"});
  pdf.AtSay(black() + "page one", 20, 10);
  pdf.NewPage();
  pdf.SetFont("TIMES", 3, 14);
  pdf.AtSay(black() + "page two", 20, 10);
  pdf.NewPage();
  ASSERT_TRUE(pdf.Close());
  const std::string& out = sink.data();

  // A page that brings a new font takes five numbers, the font last: 2 to 6, then 7 to 11. Page 3
  // needs no font and ends at 15, its stream length.
  EXPECT_NE(out.find("/Type /Pages /Count 3\r\n/Kids [ 2 0 R 7 0 R 12 0 R ]"), std::string::npos);
  EXPECT_NE(out.find("11 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Name /Fo2\r\n"
                     "/BaseFont /Times-BoldItalic"),
            std::string::npos);
  EXPECT_NE(out.find("14 0 obj << /Length 15 0 R >>\r\nstream\r\nendstream"), std::string::npos);
  EXPECT_NE(out.find("trailer << /Size 19 /Root 17 0 R /Info 16 0 R >>"), std::string::npos);
  expectGolden("three_pages.pdf", out);
}

// A user whose numbers have a decimal comma gets the same bytes. The Spanish locale is built
// for the test, since a system may have none installed.
TEST(PdfGolden, TheUsersLocaleChangesNoByte) {
  if (!testing::havePeer("localedef", "libc-bin")) return;
  ASSERT_TRUE(std::filesystem::exists("/usr/share/i18n/locales/es_ES"))
      << "the locale sources are missing: install the Debian package locales";
  testing::TempDir dir;
  auto built = testing::runPeer(
      {"localedef", "-i", "es_ES", "-f", "UTF-8", (dir.path() / "es_ES.UTF-8").string()});
  ASSERT_EQ(built.status, 0) << built.out;
  // Must be set before the locale is constructed, because glibc looks there for the files just
  // built.
  setenv("LOCPATH", dir.path().c_str(), 1);
  try {
    std::locale::global(std::locale("es_ES.UTF-8"));  // the C++ and the C locale both
  } catch (const std::runtime_error& error) {
    FAIL() << "the locale just built cannot be used: " << error.what();
  }
  // Without this proof the comparison below could pass simply because the locale never took
  // effect.
  char comma[16];
  std::snprintf(comma, sizeof comma, "%.2f", 1.5);
  EXPECT_STREQ(comma, "1,50") << "the locale is in force";

  std::string out = nineObjects();
  // The process-wide locale goes back before the comparison, so later tests don't inherit the
  // decimal comma.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  // Compared directly rather than through expectGolden, so the update variable can't overwrite the
  // file with output made under this locale.
  EXPECT_EQ(out, testing::readBytes(goldenPath("nine_objects.pdf")));
}

}  // namespace
}  // namespace folio::pdf
