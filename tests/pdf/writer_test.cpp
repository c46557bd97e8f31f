// The writer's documents as qpdf and poppler read them: pages, sizes, texts, and what happens
// when the sink fails.
#include <gtest/gtest.h>

#include <cstdio>

#include "pdf/h_pdf.h"
#include "pdf/pdf_peers.h"
#include "support/temp_dir.h"

namespace folio::pdf {
namespace {

using testing::TempDir;

const std::string kBlack = colourEscape(0, 0, 0);

// %g drops trailing zeros and keeps six significant digits: 8.5 inches gives "612", 8.27 gives
// "595.44".
std::string points(double inches) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", inches * 72);  // as pdfinfo prints them
  return text;
}

std::filesystem::path save(const TempDir& dir, const std::string& name,
                           const io::MemorySink& sink) {
  return dir.write(name, sink.data());
}

TEST(PdfWriter, TextsComeBackFromTheirPagesInWindows1252) {
  TempDir dir;
  io::MemorySink sink;
  TPDF pdf(sink);
  pdf.NewPage();
  pdf.AtSay(kBlack +
                "Impresi\xF3"
                "n Vanto: 12,50 \x80",
            20, 10);
  // The literal is split after \xFD because the b that follows is a hex digit and would otherwise
  // be read as part of the escape.
  pdf.AtSay(kBlack +
                "(par\xE9ntesis) back\\slash a\xFD"
                "b",
            25, 10);
  pdf.NewPage();
  pdf.SetFont("TIMES", 3, 12);
  pdf.AtSay(kBlack + "segunda p\xE1gina", 20, 10);
  ASSERT_TRUE(pdf.Close());
  auto file = save(dir, "texts.pdf", sink);

  testing::expectQpdfClean(file);
  EXPECT_EQ(testing::pdfPages(file), 2);
  // The text went in as Windows-1252 bytes and comes back as UTF-8, so the expected strings are
  // ordinary UTF-8 literals: \x80 must return as the euro sign.
  std::string text = testing::pdfText(file);
  EXPECT_NE(text.find("Impresión Vanto: 12,50 €"), std::string::npos) << text;
  EXPECT_NE(text.find("(paréntesis) back\\slash aýb"), std::string::npos) << text;
  EXPECT_NE(text.find("segunda página"), std::string::npos) << text;
}

// Each name of the table and its landscape form, as pdfinfo measures the page.
TEST(PdfWriter, EveryPageSizeOfTheTableInBothOrientations) {
  TempDir dir;
  io::MemorySink sink;
  TPDF pdf(sink);
  // Two pages per size, portrait then landscape. The checking loop below walks the table in the
  // same order, so both loops must change together.
  for (const auto& size : pageSizes()) {
    for (auto orientation : {Orientation::Portrait, Orientation::Landscape}) {
      pdf.NewPage({.size = size.name, .orientation = orientation});
      pdf.AtSay(kBlack + std::string(size.name), 20, 10);
    }
  }
  pdf.NewPage({.size = "JIS", .orientation = Orientation::Portrait});  // the first it begins
  pdf.NewPage({.size = "FOLIO"});                                      // none: LETTER
  ASSERT_TRUE(pdf.Close());
  auto file = save(dir, "sizes.pdf", sink);

  testing::expectQpdfClean(file);
  auto measured = testing::pdfPageSizes(file);
  // The two extra pages are the shortened and the unknown name. This stops the test before the
  // indexing below could run past the end.
  ASSERT_EQ(measured.size(), pageSizes().size() * 2 + 2);
  std::size_t page = 0;
  for (const auto& size : pageSizes()) {
    std::string w = points(size.width), h = points(size.height);
    // Only the beginning is compared, since pdfinfo may add a paper name after "pts".
    EXPECT_TRUE(measured[page++].starts_with(w + " x " + h + " pts")) << size.name;
    EXPECT_TRUE(measured[page++].starts_with(h + " x " + w + " pts")) << size.name;
  }
  EXPECT_TRUE(measured[page++].starts_with("728.64 x 1031.76 pts"));
  EXPECT_TRUE(measured[page++].starts_with("612 x 792 pts"));
}

TEST(PdfWriter, EveryPageBegunIsWrittenAndCounted) {
  TempDir dir;
  struct Case {
    const char* name;
    int pagesBegun;
    int pagesWithText;
  } cases[] = {{"none", 0, 0}, {"empty first", 2, 1}, {"all empty", 3, 0}};
  for (const auto& c : cases) {
    io::MemorySink sink;
    TPDF pdf(sink);
    for (int page = 0; page < c.pagesBegun; ++page) {
      pdf.NewPage();
      // Text goes on the last pages only: with 2 begun and 1 with text, page 0 stays empty and
      // page 1 gets it.
      if (page >= c.pagesBegun - c.pagesWithText) pdf.AtSay(kBlack + "text", 20, 10);
    }
    ASSERT_TRUE(pdf.Close());
    auto file = save(dir, std::string(c.name) + ".pdf", sink);
    testing::expectQpdfClean(file);
    // A document closed without any NewPage still has one page, hence the minimum of 1.
    EXPECT_EQ(testing::pdfPages(file), std::max(c.pagesBegun, 1)) << c.name;
  }
}

// Every offset of the table must point at its object; qpdf would repair a wrong one quietly.
TEST(PdfWriter, CrossReferenceOffsetsAreTheBytePositions) {
  io::MemorySink sink;
  TPDF pdf(sink);
  for (int page = 0; page < 3; ++page) {
    pdf.NewPage();
    pdf.SetFont(page == 1 ? "HELVETICA" : "COURIER", page, 9);
    pdf.AtSay(kBlack + "text", 20, 10);
    pdf.Box(30, 10, 40, 50, 0.3, 10);
  }
  ASSERT_TRUE(pdf.Close());
  const std::string& out = sink.data();

  // 11 is the length of "startxref" and its line end; stoul stops at the line end after the
  // number.
  std::size_t xref = std::stoul(out.substr(out.rfind("startxref\r\n") + 11));
  ASSERT_EQ(out.compare(xref, 6, "xref\r\n"), 0);
  std::size_t at = out.find("\r\n", xref + 6) + 2;
  // Skips the six bytes of "xref\r\n" and the "0 " that opens the section header, which leaves the
  // entry count. Entry 0 is the head of the free list and no object, so one is taken off.
  int objects = std::stoi(out.substr(xref + 8)) - 1;
  EXPECT_EQ(out.compare(at, 20, "0000000000 65535 f\r\n"), 0);
  for (int number = 1; number <= objects; ++number) {
    // Entries are exactly 20 bytes, line end included, so entry n starts at 20 * n. The first ten
    // digits are the byte offset.
    std::string entry = out.substr(at + 20 * number, 20);
    ASSERT_TRUE(entry.ends_with(" 00000 n\r\n")) << entry;
    std::size_t offset = std::stoul(entry.substr(0, 10));
    // The length is that of the digits plus six for " 0 obj": object 12 compares 8 bytes.
    EXPECT_EQ(
        out.compare(offset, std::to_string(number).size() + 6, std::to_string(number) + " 0 obj"),
        0)
        << "object " << number;
  }
}

// A page of many bars goes to the sink while it is being drawn, not when it ends: what the
// writer holds stays one block, whatever the page carries; the page reads whole.
TEST(PdfWriter, PageContentGoesOutAsThePageIsWritten) {
  testing::TempDir dir;
  io::MemorySink sink;
  TPDF pdf(sink);
  pdf.NewPage();
  const std::string black = colourEscape(0, 0, 0);
  // 400 bars to a row and 50 rows: the lefts run from 10 to 169.6 mm and the last row ends at 259
  // mm, clear of the text at 270.
  for (int bar = 0; bar < 20000; ++bar) {
    const double left = 10 + (bar % 400) * 0.4, top = 10 + (bar / 400) * 5;
    pdf.Bar(top, left, top + 4, left + 0.2, black);
  }
  // Measured before Close, so it counts only what has already left the writer, an average of over
  // 25 bytes a bar.
  EXPECT_GT(sink.data().size(), 500000u) << "the bars are in the sink before the page ends";
  pdf.AtSay(black + "after the bars", 270, 10);
  ASSERT_TRUE(pdf.Close());
  auto file = dir.write("bars.pdf", sink.data());
  testing::expectQpdfClean(file);
  EXPECT_NE(testing::pdfText(file).find("after the bars"), std::string::npos);
  // The first bar, 10.5 to 10.7 mm in (a bar moves 0.5 mm right), 10 to 14 mm down.
  EXPECT_EQ(testing::pdfPixel(file, 1, 125, 141, 300)[0], 0);
}

TEST(PdfWriter, FileSinkWritesTheFileAndReportsWhatFailed) {
  TempDir dir;
  auto good = dir.file("out.pdf");
  {
    // The inner scope destroys the sink before qpdf opens the file. No NewPage is called: a text
    // without one still gives a valid document.
    io::FileSink sink(good.string());
    EXPECT_TRUE(sink.status());
    TPDF pdf(sink);
    for (int line = 0; line < 2000; ++line) pdf.AtSay(kBlack + std::to_string(line), 10, 10);
    EXPECT_TRUE(pdf.Close());
  }
  testing::expectQpdfClean(good);

  // The sink fails as soon as it is constructed. Writing to it afterwards must be harmless, and
  // Close must still report the failure.
  io::FileSink missingFolder(dir.file("no/such/folder/out.pdf").string());
  EXPECT_FALSE(missingFolder.status());
  EXPECT_NE(missingFolder.status().message().find("no existe el archivo o la carpeta"),
            std::string::npos)
      << missingFolder.status().message();
  TPDF nowhere(missingFolder);
  nowhere.AtSay(kBlack + "text", 10, 10);
  EXPECT_FALSE(nowhere.Close());

  // On Linux this device opens normally and refuses every write for lack of space, so the error
  // comes from writing and is looked for after Close.
  io::FileSink full("/dev/full");
  TPDF pdf(full);
  pdf.AtSay(kBlack + "text", 10, 10);
  EXPECT_FALSE(pdf.Close());
  EXPECT_FALSE(full.status());
  EXPECT_NE(full.status().message().find("no queda espacio en el disco"), std::string::npos)
      << full.status().message();
}

}  // namespace
}  // namespace folio::pdf
