// The PDF back-end driven as the application drives it, its files judged by qpdf, poppler and
// zbar. What all document back-ends share (naming, failing output, preview) runs in the shared
// suite; the rest is what PDF adds: paper, positions, fonts, images, lines and barcodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/backends/file_backend_job.h"
#include "pdf/pdf_content.h"
#include "pdf/pdf_peers.h"

namespace folio::testing {
namespace {

const FileBackendCase kPdf = fileBackendCase("PDFPRINT");

class PdfPrintTest : public FileBackendTest {
 protected:
  // The system's paper, as libpaper reads it, is Letter unless a test says otherwise.
  ScopedEnv paper{"PAPERSIZE", "letter"};

  // A job up to its first page, with the paper, orientation and units asked for.
  std::unique_ptr<engine::TPRINTBASE> begin(const std::string& name,
                                            std::optional<int> paperSize = {},
                                            bool landscape = false, bool preview = false) {
    auto engine = engine::TPRINT("PDFPRINT");
    engine->Init();
    engine->SelPrinter(false, preview, landscape, paperSize);
    engine->BeginDoc(dir.file(name).string());
    engine->BeginPage();
    return engine;
  }
  std::filesystem::path finish(engine::TPRINTBASE& engine, const std::string& name) {
    endJob(engine);
    EXPECT_FALSE(engine.outputFailed());
    auto file = std::filesystem::path(path(name));
    expectQpdfClean(file);
    return file;
  }
};

INSTANTIATE_TEST_SUITE_P(Pdf, PdfPrintTest, ::testing::Values(kPdf));

// Whether the document shows `text` with its baseline starting at `at` ("x y" in points).
bool shows(const std::string& pdf, const std::string& at, const std::string& text) {
  return std::ranges::any_of(shownTexts(pdf),
                             [&](const ShownText& t) { return t.at == at && t.text == text; });
}

std::string trimmed(const std::string& line) {
  auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// pdftotext's pages (each ends with a form feed), each as its non-blank lines without
// surrounding blanks.
std::vector<std::vector<std::string>> textPages(const std::filesystem::path& pdf) {
  std::vector<std::vector<std::string>> pages;
  std::string text = pdfText(pdf);
  for (std::size_t start = 0, feed; (feed = text.find('\f', start)) != std::string::npos;
       start = feed + 1) {
    auto& page = pages.emplace_back();
    std::istringstream lines(text.substr(start, feed - start));
    for (std::string line; std::getline(lines, line);)
      if (!trimmed(line).empty()) page.push_back(trimmed(line));
  }
  return pages;
}

TEST_P(PdfPrintTest, ReportsComeBackPageByPage) {
  for (const auto& report : sharedReports()) {
    auto engine =
        printReport("PDFPRINT", dir.file(report.name).string(), report.report, report.settings);
    EXPECT_FALSE(engine->outputFailed()) << report.name;
    auto file = std::filesystem::path(path(report.name));
    expectQpdfClean(file);
    EXPECT_EQ(pdfPages(file), static_cast<int>(report.report.size())) << report.name;
    if (report.name == "odd_bytes") continue;  // control bytes have no glyph to read back

    std::vector<std::vector<std::string>> rows;
    for (const auto& reportPage : report.report) {
      auto& page = rows.emplace_back();
      for (const auto& row : reportPage)
        if (!trimmed(row).empty()) page.push_back(trimmed(row));
    }
    EXPECT_EQ(textPages(file), rows) << report.name;
  }
  auto accents = textPages(path("odd_bytes"));
  ASSERT_FALSE(accents.empty());
  EXPECT_NE(std::ranges::find(accents[0], "Árbol niño € ¿ ÿ"), accents[0].end());
}

// Paper numbers of the print dialog, and what pdfinfo measures.
TEST_P(PdfPrintTest, PaperNumberAndOrientationGiveTheMediaBox) {
  struct Case {
    std::optional<int> paper;
    bool landscape;
    const char* system;  // PAPERSIZE
    const char* size;
    const char* said;  // on stderr
  } cases[] = {
      {1, false, "a4", "612 x 792", ""},
      {5, false, "a4", "612 x 1008", ""},
      {3, false, "a4", "792 x 1224", ""},
      {7, false, "a4", "522 x 756", ""},
      {8, false, "a4", "841.68 x 1190.88", ""},
      {9, false, "letter", "595.44 x 841.68", ""},
      {20, false, "a4", "296.64 x 684", ""},
      {12, false, "a4", "728.64 x 1031.76", ""},
      {13, false, "a4", "515.52 x 728.64", ""},
      {94, false, "a4", "283.68 x 419.76", ""},
      {28, false, "a4", "459.36 x 648.72", ""},
      {27, false, "a4", "311.76 x 623.52", ""},
      {34, false, "a4", "498.96 x 708.48", ""},
      {37, false, "a4", "278.64 x 540", ""},
      {9, true, "letter", "841.68 x 595.44", ""},
      // Without a paper, or with one the PDF has no name for, the system's paper.
      {{}, false, "letter", "612 x 792", ""},
      {{}, false, "a4", "595.44 x 841.68", ""},
      {{}, true, "a4", "841.68 x 595.44", ""},
      {{}, false, "a5", "419.53 x 595.28", ""},
      {4, false, "a4", "595.44 x 841.68",
       "folioprn: el PDF no tiene el papel n.\xC2\xBA 4 de /PAPERSIZE: se usa el del sistema, A4\n"},
      {11, false, "a5", "419.53 x 595.28",
       "folioprn: el PDF no tiene el papel n.\xC2\xBA 11 de /PAPERSIZE: se usa el del sistema, a su "
       "medida\n"},
  };
  for (const auto& c : cases) {
    ScopedEnv system("PAPERSIZE", c.system);
    ::testing::internal::CaptureStderr();
    auto engine = begin("paper", c.paper, c.landscape);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    engine->PrintData(1, 0, "paper");
    engine->EndPage();
    engine->BeginPage();  // the next page keeps the paper
    auto file = finish(*engine, "paper");
    auto sizes = pdfPageSizes(file);
    ASSERT_EQ(sizes.size(), 2u);
    for (const auto& size : sizes)
      EXPECT_TRUE(size.starts_with(std::string(c.size) + " pts"))
          << c.paper.value_or(0) << " " << c.system << ": " << size;
  }
}

// A 66-line form keeps every row: on A4 all on its page, on Letter rows 64 to 66 on a
// continuation page where rows count from the top again; stderr says so once.
TEST_P(PdfPrintTest, RowsBelowThePaperGoOnAContinuationPage) {
  std::vector<std::string> form;
  for (int row = 1; row <= 66; ++row) form.push_back("row " + std::to_string(row));
  const std::vector<std::string> first(form.begin(), form.begin() + 63),
      rest(form.begin() + 63, form.end());
  const struct {
    const char* system;
    std::vector<std::vector<std::string>> pages;
    const char* said;
  } cases[] = {
      {"a4", {form, form}, ""},
      {"letter",
       {first, rest, first, rest},
       "folioprn: la fila 64 no cabe en el papel: desde ella el informe sigue en "
       "p\xC3\xA1ginas de continuaci\xC3\xB3n\n"},
  };
  for (const auto& c : cases) {
    ScopedEnv paperSize("PAPERSIZE", c.system);
    auto engine = begin("form");
    ::testing::internal::CaptureStderr();
    for (int page = 0; page < 2; ++page) {
      if (page > 0) {
        engine->EndPage();
        engine->BeginPage();
      }
      for (int row = 1; row <= 66; ++row) engine->PrintData(row, 0, form[row - 1]);
    }
    auto file = finish(*engine, "form");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.system;
    EXPECT_EQ(textPages(file), c.pages) << c.system;
  }
  // Row 64 on the continuation page stands where row 1 stands: 759.32 points up.
  EXPECT_TRUE(shows(readFile(path("form")), "18.39 759.32", "row 64"));
}

// A blank line below the Letter page (a report's last CR LF) leaves nothing there: it starts no
// page.
TEST_P(PdfPrintTest, ABlankLineBelowThePaperAddsNoPage) {
  auto engine = begin("blank");
  for (int row = 1; row <= 63; ++row) engine->PrintData(row, 0, "row " + std::to_string(row));
  engine->PrintData(64, 0, "");
  engine->PrintData(65, 0, "   ");
  auto file = finish(*engine, "blank");
  EXPECT_EQ(textPages(file).size(), 1u);
}

// Where texts land, in points from the bottom-left corner of a LETTER page (792 high).
TEST_P(PdfPrintTest, TextPositionInRowsAndColumnsAndInMillimetres) {
  auto engine = begin("positions");
  engine->PrintData(1, 0, "row one");       // 11.528 mm down, 6.486 mm in
  engine->PrintData(2, 10, "row two");      // 4.255 mm lower, 10 columns of 2.526 mm further
  engine->PrintData(3, 0, "small", {}, 8);  // columns follow the size: 8 / 4.75 mm
  engine->SetUnits("MM");
  engine->PrintData(20, 30, "in mm");  // 23 mm down, 30 mm in
  engine->SetUnits("ROWCOL");
  engine->SetProp(true);
  engine->PrintData(1, 0, "proportional");  // rows of 12 / 2.35 mm
  std::string out = readFile(finish(*engine, "positions"));

  const std::pair<const char*, const char*> placed[] = {{"18.39 759.32", "row one"},
                                                        {"90.00 747.26", "row two"},
                                                        {"18.39 735.20", "small"},
                                                        {"85.04 726.80", "in mm"},
                                                        {"18.39 756.91", "proportional"}};
  for (const auto& [at, text] : placed) EXPECT_TRUE(shows(out, at, text)) << text << " at " << at;
}

TEST_P(PdfPrintTest, FacesBecomeTheStandardFonts) {
  struct Case {
    const char* face;
    bool bold, italic;
    const char* font;
  } cases[] = {
      {"Courier New", false, false, "Courier"},
      {"Courier New", true, true, "Courier-BoldOblique"},
      {"Times new Roman", false, false, "Times-Roman"},
      {"Times new Roman", false, true, "Times-Italic"},
      {"Arial", true, false, "Helvetica-Bold"},
      {"ms linedraw", false, false, "Courier"},
      {"PF Barcode 39", false, false, "Courier"},  // a barcode font shows as its text
  };
  for (const auto& c : cases) {
    auto engine = begin("fonts");
    engine->PrintData(1, 0, "face", c.face, 12, c.bold, {}, {}, {}, c.italic);
    std::string out = readFile(finish(*engine, "fonts"));
    // The text's font key, then the font object that key names.
    const auto texts = shownTexts(out);
    ASSERT_EQ(texts.size(), 1u) << c.face;
    const std::string& key = texts[0].font;
    std::string name = "/Name " + key.substr(0, key.find(' ')) + "\r\n/BaseFont /";
    auto font = out.find(name);
    ASSERT_NE(font, std::string::npos) << name;
    EXPECT_EQ(
        out.substr(font + name.size(), out.find('\r', font + name.size()) - font - name.size()),
        c.font)
        << c.face;
  }
}

TEST_P(PdfPrintTest, TextColourAndOddBytesInTheText) {
  auto engine = begin("colour");
  engine->PrintData(1, 0, "rojo", {}, {}, {}, engine::Colour{255, 0, 0});
  engine->PrintData(2, 0,
                    "a\xFD"
                    "bcd");  // the byte that starts a colour, inside a text
  const auto texts = shownTexts(readFile(finish(*engine, "colour")));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].colour, "1.00 0.00 0.00");
  EXPECT_EQ(texts[1].colour, "0.00 0.00 0.00");
  EXPECT_EQ(texts[1].text,
            "a\xFD"
            "bcd");
}

// ---- Images.

std::string fixture(const std::string& name) {
  return std::string(FOLIOPRN_SOURCE_DIR) + "/tests/pdf/fixtures/" + name;
}

// A logo on every page, named in upper case as DOS programs do: one image object in the file.
TEST_P(PdfPrintTest, LogoOnEveryPageIsEmbeddedOnce) {
  dir.write("logos/firma.jpg", readFile(fixture("halves.jpg")));
  auto engine = begin("logo");
  for (int page = 0; page < 3; ++page) {
    if (page > 0) {
      engine->EndPage();
      engine->BeginPage();
    }
    engine->PrintImage(1, 1, 4, 20, (dir.path() / "LOGOS/FIRMA.JPG").string());
    engine->PrintData(6, 0, "page " + std::to_string(page + 1));
  }
  auto file = finish(*engine, "logo");
  auto images = pdfImages(file);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_TRUE(std::ranges::all_of(images, [&](auto& row) { return row[10] == images[0][10]; }));
  // Rows 1 to 4, columns 1 to 20 of a 12-point report: 148.01 × 56.08 points at 19.11, 703.48.
  EXPECT_NE(readFile(file).find("\r\nq\r\n148.01 0 0 56.08 19.11 703.48 cm\r\n/Image1 Do\r\nQ"),
            std::string::npos);
  auto pixel = pdfPixel(file, 3, 40, 60);  // the logo's red half on the last page
  EXPECT_GT(pixel[0], 200);
  EXPECT_LT(pixel[2], 60);
}

TEST_P(PdfPrintTest, ImagesThatAreNotPlacedLeaveACorrectPage) {
  dir.write("LOGO.BMP", "BM");
  struct Case {
    std::string image;
    std::string said;  // stderr
  } cases[] = {
      {dir.file("LOGO.BMP").string(),  // not a format a PDF takes, and said so
       "folioprn: imagen omitida, " + dir.file("LOGO.BMP").string() +
           ": el nombre no es de un archivo JPEG, PNG ni TIFF\n"},
      {dir.file("NOSUCH.JPG").string(),
       "folioprn: imagen omitida, " + dir.file("NOSUCH.JPG").string() + ": no encontrado\n"},
      {fixture("truncated.jpg"),
       "folioprn: imagen omitida, " + fixture("truncated.jpg") + ": archivo JPEG truncado\n"},
  };
  for (const auto& c : cases) {
    auto engine = begin("no-image");
    ::testing::internal::CaptureStderr();
    engine->PrintImage(1, 1, 4, 20, c.image);
    engine->PrintData(6, 0, "text");
    endJob(*engine);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.image;
    auto file = std::filesystem::path(path("no-image"));
    expectQpdfClean(file);
    EXPECT_TRUE(pdfImages(file).empty()) << c.image;
    EXPECT_EQ(textPages(file), std::vector<std::vector<std::string>>{{"text"}}) << c.image;
    EXPECT_TRUE(ui.boxes.empty());
  }
}

// ---- Lines and rectangles: black outlines, 1.2 × the pen width, whatever the colour.

TEST_P(PdfPrintTest, RectanglesAreOutlinedWhicheverCornerComesFirst) {
  for (bool swapped : {false, true}) {
    auto engine = begin("box");
    if (swapped)
      engine->PrintRectangle(15, 40, 5, 10, engine::Colour{255, 0, 0}, 1);
    else
      engine->PrintRectangle(5, 10, 15, 40, engine::Colour{255, 0, 0}, 1);
    auto file = finish(*engine, "box");
    // Outline from 24.72 to 67.27 mm down and 32.29 to 108.08 mm in, 1.2 mm wide bars.
    EXPECT_EQ(pdfPixel(file, 1, 198, 71), (std::array<int, 3>{0, 0, 0})) << "top bar";
    EXPECT_EQ(pdfPixel(file, 1, 93, 130), (std::array<int, 3>{0, 0, 0})) << "left bar";
    EXPECT_EQ(pdfPixel(file, 1, 198, 130), (std::array<int, 3>{255, 255, 255})) << "inside";
  }
}

TEST_P(PdfPrintTest, StraightLinesAreDrawnAndSlantedOnesAreNot) {
  auto engine = begin("lines");
  engine->PrintLine(20, 10, 20, 40, {}, 2);
  engine->PrintLine(20, 10, 30, 40);
  std::string out = readFile(finish(*engine, "lines"));
  std::size_t bars = 0;
  for (auto at = out.find(" re f"); at != std::string::npos; at = out.find(" re f", at + 1)) ++bars;
  EXPECT_EQ(bars, 4u) << "one line, as a box outline of four bars";
}

TEST_P(PdfPrintTest, FileThatCannotBeCreatedIsNotOpenedForPreview) {
  fakeOpener(0);
  auto engine = begin("no such folder/report", {}, false, true);
  engine->PrintData(1, 0, "text");
  endJob(*engine);
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_FALSE(std::filesystem::exists(dir.file("opened")));
}

// ---- Drawn barcodes, read back by zbar from the rendered page.

TEST_P(PdfPrintTest, DrawnBarcodesScanFromTheRenderedPage) {
  if (!havePeer("zbarimg", "zbar-tools") || !havePeer("pdftoppm", "poppler-utils")) return;
  auto engine = begin("barcodes");
  engine->PrintBarcode(3, 10, "590123412345", "EAN13", {}, true, 0.4, 15);
  engine->PrintBarcode(10, 10, "FOLIO-19", "CODE39", {}, true, 0.3, 12);
  engine->PrintBarcode(17, 10, "Folio 1.9", "CODE128B", engine::Colour{0, 0, 128}, true, 0.4, 12);
  engine->PrintBarcode(25, 60, "400638133393", "EAN13", {}, false, 0.4, 15);  // running down
  engine->PrintData(40, 0, "barcodes above");
  auto file = finish(*engine, "barcodes");

  auto image = dir.file("barcodes");
  PeerRun render =
      runPeer({"pdftoppm", "-r", "300", "-png", "-singlefile", file.string(), image.string()});
  ASSERT_EQ(render.status, 0) << render.out;
  PeerRun scan = runPeer({"zbarimg", "-q", image.string() + ".png"}, Stderr::Dropped);
  std::vector<std::string> found;
  std::istringstream lines(scan.out);
  for (std::string line; std::getline(lines, line);) found.push_back(line);
  std::ranges::sort(found);
  // Code 39 carries its check character: FOLIO-19 adds up to 148, 148 mod 43 = 19 is J.
  EXPECT_EQ(found, (std::vector<std::string>{"CODE-128:FOLIO 1.9", "CODE-39:FOLIO-19J",
                                             "EAN-13:4006381333931", "EAN-13:5901234123457"}))
      << scan.out;
}

}  // namespace
}  // namespace folio::testing
