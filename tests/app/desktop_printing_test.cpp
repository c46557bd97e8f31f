// The default output and /LOOK2 as a DOS program's batch file runs them: reports printed to a
// private CUPS scheduler whose AppSocket printer keeps what it receives, judged by poppler and
// zbar, with the job's attributes read back from the scheduler.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/report_barcodes.h"
#include "pdf/pdf_peers.h"
#include "support/ipp_jobs.h"
#include "support/office_printers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;

struct Output {
  const char* name;
  const char* option;   // what selects it on the command line
  const char* quality;  // the print-quality the job carries, "" for none
};

class DesktopPrinting : public ::testing::TestWithParam<Output> {
 protected:
  static void SetUpTestSuite() { server_.start(); }
  static void TearDownTestSuite() { server_.stop(); }

  void SetUp() override {
    ASSERT_TRUE(server_) << "no private cupsd: " << server_.failure();
    for (const char* name : {"FACTURAS.TXT", "LOGO.DAT", "LOGO.JPG"})
      fs::copy_file(fs::path(FOLIOPRN_SOURCE_DIR) / "examples" / name, dir.file(name));
    fs::create_directory(dir.file("tmp"));
  }

  ProgramResult folioprn(const std::string& report, const std::string& options,
                         std::vector<std::string> extra = {},
                         std::vector<std::pair<std::string, std::string>> env = {}) {
    std::vector<std::string> args{report, "80", options + GetParam().option};
    args.insert(args.end(), extra.begin(), extra.end());
    testing::ProgramRun run;
    run.program = FOLIOPRN_BINARY;
    run.args = std::move(args);
    run.env = {{"FOLIOPRN_HEADLESS", "1"},
               {"CUPS_SERVER", server_->cupsd.socketPath()},
               {"TMPDIR", dir.file("tmp").string()}};
    run.env.insert(run.env.end(), env.begin(), env.end());
    run.workingDirectory = dir.path().string();
    return testing::runProgram(run);
  }

  // The next job the printer received, as a file the peers can read.
  fs::path received(testing::SocketPrinter& printer, const char* name = "job.pdf") {
    auto job = printer.nextJob();
    if (!job) return {};
    return dir.write(name, *job);
  }

  testing::OfficePrinters& server() { return *server_; }

  // The program's files in its temporary folder (Qt keeps a runtime folder of its own there).
  int ownFiles() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir.file("tmp")))
      count += entry.path().filename().string().starts_with("folioprn-");
    return count;
  }

  static inline testing::SharedPrinters server_;
  testing::TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Outputs, DesktopPrinting,
                         ::testing::Values(Output{"Default", "", ""},
                                           Output{"MiniPrint", "/LOOK2", "normal"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(DesktopPrinting, SampleReportPrintsWithItsLogoBarcodeAndPaper) {
  auto result = folioprn("FACTURAS.TXT", "/GRA/MUL/BAR/MAR02/APA/PAPERSIZE{DMPAPER_A4}/BIN2",
                         {"Facturas de julio"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  fs::path pdf = received(server().office);
  ASSERT_FALSE(pdf.empty()) << "the printer received nothing";

  testing::expectQpdfClean(pdf);
  EXPECT_EQ(testing::pdfPages(pdf), 2);
  EXPECT_EQ(testing::pdfPageSizes(pdf),
            (std::vector<std::string>{"842 x 595 pts (A4)", "842 x 595 pts (A4)"}));
  std::string text = testing::pdfText(pdf);
  for (const char* line : {"DISTRIBUIDORA EL ÁGUILA S.A.", "LISTADO DE FACTURAS PENDIENTES",
                           "Ferretería Güemes", "Electrónica Núñez", "Fin del listado."})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(testing::pdfImages(pdf).size(), 2u);  // the logo on both pages

  // At the printer's own 600 dpi: MiniPrint keeps its bars on a grid of 1/1000 inch, which a
  // coarser raster would alias.
  ASSERT_EQ(testing::runPeer({"pdftoppm", "-r", "600", "-f", "2", "-l", "2", "-png", pdf.string(),
                              dir.file("page").string()})
                .status,
            0);
  auto decoded = testing::runPeer({"zbarimg", "-q", "--raw", dir.file("page-2.png").string()},
                                  testing::Stderr::Dropped);
  EXPECT_NE(decoded.out.find("5901234123457"), std::string::npos) << decoded.out;

  auto jobs = testing::queueJobs("Office");
  ASSERT_FALSE(jobs.empty());
  auto& job = jobs.back();
  EXPECT_EQ(job["job-name"], "Facturas de julio");
  EXPECT_EQ(job["media"], "iso_a4_210x297mm");
  EXPECT_EQ(job["orientation-requested"], "landscape");
  EXPECT_EQ(job["media-source"], "bottom");
  EXPECT_EQ(job["copies"], "1");
  EXPECT_EQ(job.count("print-quality") ? job["print-quality"] : "", GetParam().quality);
  EXPECT_EQ(ownFiles(), 0) << "the job's own PDF is gone";
}

TEST_P(DesktopPrinting, NoAnsiDrawsTheBoxesAndConvertsTheRest) {
  auto result = folioprn("FACTURAS.TXT", "/NOANSI");
  ASSERT_EQ(result.status, 0) << result.err;
  fs::path pdf = received(server().office);
  ASSERT_FALSE(pdf.empty());
  std::string text = testing::pdfText(pdf);
  EXPECT_NE(text.find("DISTRIBUIDORA EL ÁGUILA S.A."), std::string::npos) << text;
  EXPECT_NE(text.find("LISTADO DE FACTURAS PENDIENTES"), std::string::npos) << text;
  // 0xCD, the double line, would read as "Í" had it been printed as a letter.
  EXPECT_EQ(text.find("ÍÍÍ"), std::string::npos) << text;
  // The frame's double top line on row 4 (at 150 dpi, column 5): two strokes, a gap between.
  const std::array<int, 3> black{0, 0, 0}, white{255, 255, 255};
  EXPECT_EQ(testing::pdfPixel(pdf, 1, 115, 154, 150), black);
  EXPECT_EQ(testing::pdfPixel(pdf, 1, 115, 157, 150), white);
  EXPECT_EQ(testing::pdfPixel(pdf, 1, 115, 160, 150), black);
}

TEST_P(DesktopPrinting, NamedPrinterAndPortraitDefaults) {
  dir.write("R.TXT", "Hola se\xA4or\r\n");
  auto result = folioprn("r.txt", "/IMP[label]");
  ASSERT_EQ(result.status, 0) << result.err;
  fs::path pdf = received(server().label);
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(testing::pdfPages(pdf), 1);
  EXPECT_NE(testing::pdfText(pdf).find("Hola señor"), std::string::npos);
  auto jobs = testing::queueJobs("Label");
  ASSERT_FALSE(jobs.empty());
  EXPECT_EQ(jobs.back()["job-name"], "list");
  EXPECT_EQ(jobs.back()["orientation-requested"], "portrait");
  EXPECT_EQ(jobs.back().count("media-source"), 0u);
}

TEST_P(DesktopPrinting, TheThreeFacesAreTheMetricCompatibleLiberationFonts) {
  dir.write("R.TXT", "Hola\r\n");
  struct Face {
    const char* option;
    const char* font;
  };
  for (const Face& face : {Face{"", "LiberationMono"}, Face{"/TNR", "LiberationSerif"},
                           Face{"/ARIAL", "LiberationSans"}}) {
    auto result = folioprn("r.txt", face.option);
    ASSERT_EQ(result.status, 0) << result.err;
    fs::path pdf = received(server().office);
    ASSERT_FALSE(pdf.empty());
    auto fonts = testing::runPeer({"pdffonts", pdf.string()});
    EXPECT_NE(fonts.out.find(face.font), std::string::npos) << face.option << "\n" << fonts.out;
  }
}

struct Refusal {
  const char* options;
  int status;
  const char* says;  // part of the stderr line
};

TEST_P(DesktopPrinting, JobsThatCannotPrintSayWhyAndFail) {
  dir.write("R.TXT", "x\r\n");
  for (const Refusal& refusal :
       {Refusal{"/IMP[NOPE]", 3, "NOPE"}, Refusal{"/IMP[CLOSED]", 4, "CLOSED"}}) {
    auto result = folioprn("r.txt", refusal.options);
    EXPECT_EQ(result.status, refusal.status) << refusal.options << "\n" << result.err;
    EXPECT_NE(result.err.find(refusal.says), std::string::npos) << result.err;
  }
  EXPECT_TRUE(server().office.idle(std::chrono::milliseconds(300)));
  EXPECT_EQ(ownFiles(), 0);
}

// A job that cannot start is one line in the user's words, never the engine's class name: the
// printers that exist after an unknown name, the server that did not answer; /LOOK2 leads with
// its kit's numbered warning.
TEST_P(DesktopPrinting, AJobThatCannotStartSaysWhyInOneLine) {
  dir.write("R.TXT", "x\r\n");
  const bool miniPrint = !std::string_view(GetParam().option).empty();
  const std::string kit = miniPrint ? "Printer Configuration Failed! (001) " : "";
  const std::string nowhere = dir.file("no-cupsd").string();
  struct Case {
    const char* options;
    std::vector<std::pair<std::string, std::string>> env;
    std::string line;
  };
  for (const Case& c :
       {Case{"/IMP[NOPE]",
             {},
             "la impresora NOPE no existe; las impresoras son: Closed, Label, Office"},
        Case{"",
             {{"CUPS_SERVER", nowhere}},
             "no responde el servidor de impresión CUPS " + nowhere}}) {
    auto result = folioprn("r.txt", c.options, {}, c.env);
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(result.err, "folioprn: Error: " + kit + c.line + "\n");
  }
}

TEST_P(DesktopPrinting, WithoutAScreenSelectionTakesTheDefaultPrinterAndSaysSo) {
  dir.write("R.TXT", "elegida\r\n");
  auto result = folioprn("r.txt", "/SEL");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("Office"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("sin pantalla"), std::string::npos) << result.err;
  // MiniPrint's own list preselects the default printer, and says that it took it.
  if (!std::string_view(GetParam().option).empty()) {
    EXPECT_NE(result.err.find("Office (sin pantalla: opción preseleccionada)"), std::string::npos)
        << result.err;
  }
  EXPECT_FALSE(received(server().office).empty());
}

// A paper of no known size and a paper source CUPS has no name for: the default output leaves
// the printer's setting and says so; MiniPrint refuses the job with its warning.
TEST_P(DesktopPrinting, SettingsThePrinterCannotTakeAreSaid) {
  dir.write("R.TXT", "papel\r\n");
  struct Case {
    const char* options;
    const char* defaultSays;
    const char* miniPrintSays;
  };
  for (const Case& c :
       {Case{"/PAPERSIZE{DMPAPER_RESERVED_48}", "papel 48",
             "PAPERSIZE Property Not Supported By Selected Printer"},
        Case{"/BIN9", "bandeja 9", "DEFAULTSOURCE Property Not Supported By Selected Printer"}}) {
    auto result = folioprn("r.txt", c.options);
    if (std::string_view(GetParam().option).empty()) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_NE(result.err.find(c.defaultSays), std::string::npos) << result.err;
      EXPECT_FALSE(received(server().office).empty());
    } else {
      EXPECT_EQ(result.status, 3) << result.err;
      EXPECT_NE(result.err.find(c.miniPrintSays), std::string::npos) << result.err;
    }
  }
}

TEST_P(DesktopPrinting, WithoutAScreenAPreviewPrintsNothing) {
  dir.write("R.TXT", "x\r\n\fy\r\n");
  auto result = folioprn("r.txt", "/PRE");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("sin pantalla"), std::string::npos) << result.err;
  EXPECT_TRUE(server().office.idle(std::chrono::milliseconds(1500)));
  EXPECT_EQ(ownFiles(), 0);
}

TEST_P(DesktopPrinting, ALogoThatIsNoImageIsLeftOutAndTheReportStillPrints) {
  dir.write("LOGO.JPG", "not a picture at all");
  dir.write("R.TXT", "con logo\r\n");
  auto result = folioprn("r.txt", "/GRA");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("LOGO.JPG"), std::string::npos) << result.err;
  fs::path pdf = received(server().office);
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(testing::pdfText(pdf).find("con logo"), std::string::npos);
}

TEST_P(DesktopPrinting, TiffAndPngLogosAreDrawnToo) {
  dir.write("R.TXT", "con logo\r\n");
  fs::copy_file(fs::path(FOLIOPRN_SOURCE_DIR) / "tests/pdf/fixtures/grey.tif", dir.file("L.TIF"));
  fs::copy_file(fs::path(FOLIOPRN_SOURCE_DIR) / "src/gui/resources/printer_picture.png",
                dir.file("L.PNG"));
  for (const char* image : {"L.TIF", "L.PNG"}) {
    dir.write("LOGO.DAT", std::string(image) + "\n1\n10\n5\n30\n");
    auto result = folioprn("r.txt", "/GRA");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "") << image;
    fs::path pdf = received(server().office);
    ASSERT_FALSE(pdf.empty());
    auto images = testing::pdfImages(pdf);  // a picture with alpha brings its mask as well
    ASSERT_FALSE(images.empty()) << image;
    EXPECT_EQ(images[0][2], "image") << image;
  }
}

// Without /PAPERSIZE the job takes the system's paper. A 66-line form fits one A4 sheet; on
// Letter its last rows would fall below the edge, so they start a continuation page, said once.
TEST_P(DesktopPrinting, A66LineFormKeepsEveryRowOnA4AndLetter) {
  std::string form;
  for (int row = 1; row <= 66; ++row) form += "fila " + std::to_string(row) + "\r\n";
  dir.write("R.TXT", form);
  struct Paper {
    const char* name;
    const char* size;
    int pages;
    const char* says;  // the one stderr line, "" for none
  };
  for (const Paper& paper :
       {Paper{"a4", "595 x 842 pts (A4)", 1, ""},
        Paper{"letter", "612 x 792 pts (letter)", 2, "la fila 63 no cabe en el papel"}}) {
    auto result = folioprn("r.txt", "", {}, {{"PAPERSIZE", paper.name}});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find(paper.says) != std::string::npos, true) << result.err;
    EXPECT_EQ(std::ranges::count(result.err, '\n'), *paper.says ? 1 : 0) << result.err;
    fs::path pdf = received(server().office);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(testing::pdfPages(pdf), paper.pages) << paper.name;
    EXPECT_EQ(testing::pdfPageSizes(pdf)[0], paper.size);
    const std::string text = testing::pdfText(pdf);
    for (int row = 1; row <= 66; ++row)
      EXPECT_NE(text.find("fila " + std::to_string(row) + "\n"), std::string::npos)
          << paper.name << ": row " << row << "\n"
          << text;
  }
}

// Every delimiter's symbol, drawn with /BAR and in its font form (no barcode font is
// installed), on portrait and landscape paper: each scans from the page the printer received at
// the resolutions printers use, and lies below its label, clear of the text after its rows.
TEST_P(DesktopPrinting, BarcodesScanDrawnAndInTheirFontFormBelowTheirLabels) {
  dir.write("CODES.TXT", barcodeReport());
  dir.write("BARE.TXT", testing::withoutFields(barcodeReport()));
  for (const char* form : {"/BAR", ""}) {
    for (const char* orientation : {"", "/APA"}) {
      const std::string options = std::string("/PAPERSIZE{DMPAPER_A4}") + form + orientation;
      const std::string name = std::string(*form ? "drawn" : "font form") + orientation;
      fs::path pdfs[2];
      for (int bare = 0; bare < 2; ++bare) {
        auto result = folioprn(bare ? "BARE.TXT" : "CODES.TXT", options);
        ASSERT_EQ(result.status, 0) << result.err;
        pdfs[bare] = received(server().office, bare ? "bare.pdf" : "codes.pdf");
        ASSERT_FALSE(pdfs[bare].empty());
      }
      for (int dpi : {300, 600})
        EXPECT_EQ(scannedBarcodes(pdfs[0], dpi, dir.file("page" + std::to_string(dpi))),
                  expectedBarcodes(*form != '\0'))
            << name << " at " << dpi << " dpi";
      EXPECT_EQ(placementFaults(pdfs[0], pdfs[1], barcodeReport(), 300, dir.file("rows")),
                std::vector<std::string>{})
          << name;
    }
  }
}

// The sample as a user first prints it, nothing asked: each of its two barcodes below its
// label and readable.
TEST_P(DesktopPrinting, TheSampleShowsEachBarcodeBelowItsLabel) {
  const std::string sample = testing::readFile(dir.file("FACTURAS.TXT"));
  dir.write("BARE.TXT", testing::withoutFields(sample));
  fs::path pdfs[2];
  for (int bare = 0; bare < 2; ++bare) {
    auto result = folioprn(bare ? "BARE.TXT" : "FACTURAS.TXT", "");
    ASSERT_EQ(result.status, 0) << result.err;
    pdfs[bare] = received(server().office, bare ? "bare.pdf" : "sample.pdf");
    ASSERT_FALSE(pdfs[bare].empty());
  }
  EXPECT_EQ(placementFaults(pdfs[0], pdfs[1], sample, 300, dir.file("rows")),
            std::vector<std::string>{});
  EXPECT_EQ(zbarReadings({dir.file("rows-with-2.pgm").string()}).size(), 2u);
}

// A user who has the barcode font keeps the font form: the encoder's glyphs in that font, which
// the font turns into bars. Here "PF BARCODE 39" is a copy of Liberation Mono that fontconfig
// renames as it scans it, so its glyphs stay letters and zbar finds no symbol.
TEST_P(DesktopPrinting, AnInstalledBarcodeFontKeepsTheFontForm) {
  fs::create_directory(dir.file("fonts"));
  fs::copy_file("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
                dir.file("fonts/barcode39.ttf"));
  dir.write("fonts.conf",
            "<?xml version=\"1.0\"?>\n<fontconfig>\n"
            "<include>/etc/fonts/fonts.conf</include>\n"
            "<dir>" +
                dir.file("fonts").string() +
                "</dir>\n"
                "<cachedir>" +
                dir.file("fonts").string() +
                "</cachedir>\n"
                "<match target=\"scan\"><test name=\"file\" compare=\"contains\">"
                "<string>barcode39</string></test><edit name=\"family\" "
                "mode=\"assign\"><string>PF BARCODE 39</string></edit></match>\n"
                "</fontconfig>\n");
  dir.write("R.TXT",
            "\r\n\r\n\r\n\x18"
            "FOLIO-19\x18\r\n");
  auto result = folioprn("r.txt", "", {}, {{"FONTCONFIG_FILE", dir.file("fonts.conf").string()}});
  ASSERT_EQ(result.status, 0) << result.err;
  fs::path pdf = received(server().office);
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(testing::pdfText(pdf).find("FOLIO-19"), std::string::npos) << testing::pdfText(pdf);
  ASSERT_EQ(testing::runPeer({"pdftoppm", "-r", "300", "-gray", "-f", "1", "-l", "1", pdf.string(),
                              dir.file("page").string()})
                .status,
            0);
  auto scan = testing::runPeer({"zbarimg", "-q", "--nodbus", dir.file("page-1.pgm").string()},
                               testing::Stderr::Dropped);
  EXPECT_EQ(scan.out, "");
}

}  // namespace
}  // namespace folio::app
