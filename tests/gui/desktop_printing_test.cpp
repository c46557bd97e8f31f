// The two desktop printers on Qt's offscreen platform: their printer dialogs, their previews
// (pages, zoom, thumbnails, saving, printing from the window) and where they put text and
// boxes on the paper, printed to the tests' own scheduler and judged by poppler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "app/report_barcodes.h"
#include "engine/tprint.h"
#include "gui/qt/form1.h"
#include "gui/qt/printing/preview_window.h"
#include "gui/qt/printing/qt_printing.h"
#include "gui_test_support.h"
#include "pdf/pdf_peers.h"
#include "platform/ascii.h"
#include "report/imprime.h"
#include "support/ipp_jobs.h"
#include "support/office_printers.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::gui {
namespace {

namespace fs = std::filesystem;
using folio::testing::InstalledQtUi;

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

// Every page has its thumbnail in the list, each with its own label, none over another, the
// first ones in sight.
void expectEveryThumbnailApart(PreviewWindow& preview) {
  auto* list = preview.findChild<QListWidget*>("thumbnails");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), preview.pageCount());
  for (int row = 0; row < list->count(); ++row) {
    EXPECT_EQ(list->item(row)->text(), QString::fromUtf8("Página %1").arg(row + 1));
    const QRect cell = list->visualItemRect(list->item(row));
    EXPECT_GE(cell.height(), list->iconSize().height()) << row;
    if (row > 0) {
      EXPECT_FALSE(cell.intersects(list->visualItemRect(list->item(row - 1)))) << row;
    }
  }
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(0))));
}

class DesktopPrinting : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { server_.start(); }
  static void TearDownTestSuite() { server_.stop(); }
  void SetUp() override { ASSERT_TRUE(server_) << "no private cupsd: " << server_.failure(); }

  std::unique_ptr<engine::TPRINTBASE> engine(const char* library = nullptr) {
    auto made = engine::TPRINT(library ? library : GetParam());
    made->Init();
    return made;
  }

  // Two pages with a line each, the engine's own calling order after SelPrinter.
  static void twoPages(engine::TPRINTBASE& engine, const std::string& name) {
    engine.BeginDoc(name);
    engine.SetPreviewSize(2);
    engine.BeginPage();
    engine.PrintData(2, 0, "Primera p\xE1gina");
    engine.EndPage();
    engine.BeginPage();
    engine.PrintData(2, 0, "Segunda p\xE1gina");
    engine.EndPage();
    engine.EndDoc();
  }

  fs::path received(folio::testing::SocketPrinter& printer, const std::string& name) {
    auto job = printer.nextJob();
    return job ? dir.write(name, *job) : fs::path();
  }

  std::vector<std::string> pageFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().extension() == ".page") names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
  }

  // The report run as the program runs it with /PRE and `options` on this output: the pages
  // of its preview rendered by the window at `dpi`; `act` may work the window before it closes.
  std::vector<QImage> previewed(const fs::path& reportFile, const std::string& options, double dpi,
                                const std::function<void(PreviewWindow&)>& act = {}) {
    std::vector<QImage> pages;
    std::function<void(QWidget&)> onModal = [&](QWidget& window) {
      auto* preview = dynamic_cast<PreviewWindow*>(&window);
      if (!preview) {  // the engine's zero-size mark of an open document comes first
        folio::testing::whenModalOpens(onModal, &window);
        return;
      }
      for (int page = 0; page < preview->pageCount(); ++page)
        pages.push_back(preview->renderPage(page, dpi));
      if (act) act(*preview);
      preview->close();
    };
    folio::testing::whenModalOpens(onModal);
    report::JobVariables job;
    job.reportAsGiven = reportFile.string();
    job.CFILEREPO = platform::upperAscii(job.reportAsGiven);
    job.NFONTSIZE = "80";
    job.NOMBREDOC = reportFile.stem().string();
    job.CPREV = report::parseJobOptions(platform::upperAscii(
        "/PRE" + options + (std::string_view(GetParam()) == "MINIPRINT" ? "/LOOK2" : "")));
    EXPECT_EQ(report::IMPRIME(job.reportAsGiven, 12, job), report::ReportOutcome::Done);
    return pages;
  }

  static inline folio::testing::SharedPrinters server_;
  folio::testing::TempDir dir;
  folio::testing::ScopedEnv tmpdir{"TMPDIR", dir.path().string()};
  InstalledQtUi qtUi;
  QtPrinting printing;
  folio::testing::ModalWatchdog watchdog{30};
};

INSTANTIATE_TEST_SUITE_P(Outputs, DesktopPrinting, ::testing::Values("HBPRINTER", "MINIPRINT"),
                         [](const auto& row) { return std::string(row.param); });

TEST_F(DesktopPrinting, ThePrintDialogChoosesPrinterAndCopies) {
  auto hb = engine("HBPRINTER");
  folio::testing::whenModalOpens([](QWidget& dialog) {
    EXPECT_EQ(dialog.objectName(), "folioprn_print_dialog");
    auto* printers = dialog.findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->currentText(), "Office");  // the default comes first
    printers->setCurrentIndex(printers->findText("Label"));
    if (auto* copies = dialog.findChild<QSpinBox*>("copies")) copies->setValue(2);
    folio::testing::saveScreenshot(dialog, "hbprinter_print_dialog");
    static_cast<QDialog&>(dialog).accept();
  });
  hb->SelPrinter(true, false);
  ASSERT_FALSE(hb->lPrError);
  twoPages(*hb, "Dos copias");
  hb->Release();
  EXPECT_FALSE(hb->outputFailed());
  ASSERT_FALSE(received(server_->label, "label.pdf").empty());
  auto jobs = folio::testing::queueJobs("Label");
  ASSERT_FALSE(jobs.empty());
  EXPECT_EQ(jobs.back()["job-name"], "Dos copias");
  EXPECT_EQ(jobs.back()["copies"], "2");
}

TEST_F(DesktopPrinting, CancellingEitherDialogIsAJobThatCannotStart) {
  for (const char* library : {"HBPRINTER", "MINIPRINT"}) {
    auto made = engine(library);
    folio::testing::whenModalOpens([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    made->SelPrinter(true, false);
    EXPECT_TRUE(made->lPrError) << library;
  }
}

TEST_F(DesktopPrinting, MiniPrintChoosesFromItsOwnSortedList) {
  auto mini = engine("MINIPRINT");
  folio::testing::whenModalOpens([](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Seleccione la impresora");
    auto* list = dialog.findChild<QComboBox*>("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "Closed");
    EXPECT_EQ(list->itemText(2), "Office");
    EXPECT_EQ(list->currentText(), "Office");
    list->setCurrentIndex(1);
    folio::testing::saveScreenshot(dialog, "miniprint_printer_choice");
    dialog.findChild<QPushButton*>("ok")->click();
  });
  mini->SelPrinter(true, false);
  ASSERT_FALSE(mini->lPrError);
  EXPECT_EQ(mini->cPrinter, "Label");
}

TEST_P(DesktopPrinting, PreviewShowsZoomsSavesAndPrintsTheSameJob) {
  auto made = engine();
  made->SelPrinter(false, true, true);
  ASSERT_FALSE(made->lPrError);
  std::vector<std::string> filesWhileOpen;
  folio::testing::whenModalOpens([&](QWidget& window) {
    auto& preview = dynamic_cast<PreviewWindow&>(window);
    folio::testing::processEventsUntil([] { return false; }, 200);
    filesWhileOpen = pageFiles();
    EXPECT_EQ(preview.findChild<QLabel*>("counter")->text(), QString::fromUtf8("Página 1 de 2"));
    EXPECT_DOUBLE_EQ(preview.zoom(), 2);
    preview.findChild<QPushButton*>("zoomIn")->click();
    EXPECT_DOUBLE_EQ(preview.zoom(), 2.5);
    preview.findChild<QPushButton*>("zoomOut")->click();
    preview.findChild<QPushButton*>("zoomOut")->click();
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.6);
    preview.findChild<QPushButton*>("next")->click();
    EXPECT_EQ(preview.currentPage(), 1);
    expectEveryThumbnailApart(preview);
    folio::testing::saveScreenshot(preview, QString("%1_preview").arg(GetParam()).toLower());
    EXPECT_TRUE(preview.savePages(QString::fromStdString(dir.file("saved.pdf").string())));
    EXPECT_TRUE(preview.savePages(QString::fromStdString(dir.file("saved.png").string())));
    preview.findChild<QPushButton*>("print")->click();
    preview.findChild<QPushButton*>("close")->click();
  });
  twoPages(*made, "Vista previa");
  made->Release();
  EXPECT_FALSE(made->outputFailed());

  ASSERT_EQ(filesWhileOpen.size(), 2u);
  EXPECT_TRUE(filesWhileOpen[0].ends_with("-0001.page")) << filesWhileOpen[0];
  EXPECT_TRUE(filesWhileOpen[1].ends_with("-0002.page")) << filesWhileOpen[1];
  EXPECT_TRUE(pageFiles().empty()) << "the page files go when the preview closes";

  EXPECT_EQ(folio::testing::pdfPages(dir.file("saved.pdf")), 2);
  EXPECT_TRUE(fs::exists(dir.file("saved-1.png")));
  EXPECT_TRUE(fs::exists(dir.file("saved-2.png")));
  fs::path printed = received(server_->office, "printed.pdf");
  ASSERT_FALSE(printed.empty()) << "printing from the preview sends the job";
  EXPECT_EQ(folio::testing::pdfPages(printed), 2);
  EXPECT_EQ(folio::testing::pdfPageSizes(printed)[0].find("842 x 595"), 0u);  // landscape A4
  EXPECT_NE(folio::testing::pdfText(printed).find("Segunda página"), std::string::npos);
  auto jobs = folio::testing::queueJobs("Office");
  ASSERT_FALSE(jobs.empty());
  EXPECT_EQ(jobs.back()["job-name"], "Vista previa");
  EXPECT_EQ(jobs.back()["orientation-requested"], "landscape");
}

folio::testing::GrayImage grey(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  folio::testing::GrayImage result{grey.width(), grey.height(), {}};
  for (int y = 0; y < grey.height(); ++y)
    result.pixels.insert(result.pixels.end(), grey.constScanLine(y),
                         grey.constScanLine(y) + grey.width());
  return result;
}

// Where the symbols of `report` land on the previewed `pages`, against `bare`, the same report
// previewed without its fields; and what zbar reads from the pages, saved beside `stem`.
struct SymbolCheck {
  std::vector<std::string> faults;
  std::vector<std::string> readings;
};
SymbolCheck checkSymbols(std::string_view report, const std::vector<QImage>& pages,
                         const std::vector<QImage>& bare, double dpi, const fs::path& stem) {
  SymbolCheck check;
  if (pages.empty() || pages.size() != bare.size()) return {{"the previews differ in pages"}, {}};
  const auto fields = folio::testing::fieldsOf(report);
  std::vector<std::string> files;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    std::vector<int> rows;
    for (const auto& field : fields)
      if (field.page == int(page)) rows.push_back(field.row);
    for (auto& fault :
         folio::testing::symbolPlacementFaults(grey(pages[page]), grey(bare[page]), dpi, rows))
      check.faults.push_back("page " + std::to_string(page + 1) + ", " + fault);
    files.push_back(stem.string() + "-" + std::to_string(page + 1) + ".png");
    pages[page].save(QString::fromStdString(files.back()));
  }
  check.readings = app::zbarReadings(files);
  return check;
}

// The preview draws each font-form symbol where the printer does: from the top of its field's
// row down, below its label and clear of the text after the rows left for it, on portrait and
// landscape paper, each one readable; the sample's two fields as well.
TEST_P(DesktopPrinting, PreviewShowsEverySymbolBelowItsLabel) {
  const std::string report = folio::testing::barcodeReport();
  dir.write("CODES.TXT", report);
  dir.write("BARE.TXT", folio::testing::withoutFields(report));
  for (const char* orientation : {"", "/APA"}) {
    const std::string options = std::string("/PAPERSIZE{DMPAPER_A4}") + orientation;
    auto check =
        checkSymbols(report, previewed(dir.file("CODES.TXT"), options, 300),
                     previewed(dir.file("BARE.TXT"), options, 300), 300, dir.file("codes"));
    EXPECT_EQ(check.faults, std::vector<std::string>{}) << orientation;
    EXPECT_EQ(check.readings, folio::testing::expectedBarcodes(false)) << orientation;
  }

  const std::string sample =
      folio::testing::readFile(fs::path(FOLIOPRN_SOURCE_DIR) / "examples/FACTURAS.TXT");
  dir.write("FACTURAS.TXT", sample);
  dir.write("SINCAMPOS.TXT", folio::testing::withoutFields(sample));
  auto check = checkSymbols(sample, previewed(dir.file("FACTURAS.TXT"), "", 300),
                            previewed(dir.file("SINCAMPOS.TXT"), "", 300), 300, dir.file("sample"));
  EXPECT_EQ(check.faults, std::vector<std::string>{});
  EXPECT_EQ(check.readings.size(), 2u);
}

// A job with a preview, run in the hidden job window as the program runs it: while the preview
// is open the only windows on the screen are the preview and the engine's progress window.
TEST_P(DesktopPrinting, WithAPreviewOnlyThePreviewAndTheProgressWindowAreOnTheScreen) {
  dir.write("R.TXT", "Primera\r\n\fSegunda\r\n");
  QStringList onScreen;
  runForm1({FormShape::HiddenJob, "R.TXT", [&] {
              previewed(dir.file("R.TXT"), "", 72, [&](PreviewWindow&) {
                for (QWidget* window : QApplication::topLevelWidgets())
                  if (window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen))
                    onScreen << window->objectName();
                for (QWindow* window : QGuiApplication::topLevelWindows())
                  if (window->isVisible() && !window->objectName().startsWith("folioprn_preview") &&
                      !window->objectName().startsWith("_vanto_winreport"))
                    onScreen << "native: " + window->objectName();
              });
            }});
  onScreen.sort();
  EXPECT_EQ(onScreen, (QStringList{"_vanto_winreport", "folioprn_preview"}));
}

// Answers the next save dialog: checks the name it proposes, chooses `type` ("PDF" or "PNG")
// as a user does and saves under `name`.
void saveAs(PreviewWindow& preview, const QString& proposed, int type, const QString& name,
            const char* screenshot = nullptr) {
  folio::testing::whenModalOpens(
      [&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        EXPECT_EQ(dialog.objectName(), "folioprn_save_dialog");
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(edit && types);
        EXPECT_EQ(edit->text(), QFileInfo(proposed).fileName());
        EXPECT_EQ(QFileInfo(dialog.directory().absolutePath()),
                  QFileInfo(QFileInfo(proposed).absolutePath()));
        if (screenshot) folio::testing::saveScreenshot(dialog, screenshot);
        types->setCurrentIndex(type);
        emit types->activated(type);
        edit->setText(name);
        static_cast<QDialog&>(dialog).accept();
      },
      &preview);
  preview.findChild<QPushButton*>("save")->click();
}

// Saving proposes the document's own name in the Documents folder; the type chosen decides
// the extension, added when the name has none: a PDF of the whole job, or a PNG for each page.
TEST_P(DesktopPrinting, SavingFromThePreviewFollowsTheNameAndTheTypeChosen) {
  const fs::path documents = dir.file("Documentos");
  folio::testing::ScopedEnv documentsDir{"XDG_DOCUMENTS_DIR", documents.string()};
  auto made = engine();
  made->SelPrinter(false, true);
  folio::testing::whenModalOpens([&](QWidget& window) {
    auto& preview = dynamic_cast<PreviewWindow&>(window);
    const QString proposed = QString::fromStdString((documents / "Informe de julio.pdf").string());
    saveAs(preview, proposed, 1, "guardado",
           std::string_view(GetParam()) == "HBPRINTER" ? "preview_save_dialog" : nullptr);
    saveAs(preview, proposed, 0, "guardado");
    saveAs(preview, proposed, 0, "otro.png");  // the type chosen wins over the typed extension
    preview.close();
  });
  twoPages(*made, "Informe de julio.txt");
  made->Release();

  EXPECT_EQ(folio::testing::pdfPages(documents / "guardado.pdf"), 2);
  EXPECT_EQ(folio::testing::pdfPages(documents / "otro.pdf"), 2);
  for (const char* page : {"guardado-1.png", "guardado-2.png"}) {
    QImage image(QString::fromStdString((documents / page).string()));
    EXPECT_FALSE(image.isNull()) << page;
    EXPECT_LT(image.width(), image.height()) << page;  // a portrait page
  }
  EXPECT_FALSE(fs::exists(documents / "guardado"));
  EXPECT_FALSE(fs::exists(documents / "guardado.png"));
}

// The lines of ink of a page, top to bottom: each run of pixel rows with ink, and how far its
// ink reaches left and right; a speck of a pixel or two, which is how a rasterizer happened to
// round the edge of an accent, is none.
struct InkLine {
  int top, bottom, left, right;
};
std::vector<InkLine> inkLines(const folio::testing::GrayImage& page) {
  std::vector<InkLine> lines;
  for (int y = 0; y < page.height; ++y) {
    int left = page.width, right = -1;
    for (int x = 0; x < page.width; ++x)
      if (page.at(x, y) < 128) left = std::min(left, x), right = std::max(right, x);
    if (right < 0) continue;
    if (!lines.empty() && lines.back().bottom == y - 1) {
      InkLine& line = lines.back();
      line = {line.top, y, std::min(line.left, left), std::max(line.right, right)};
    } else {
      lines.push_back({y, y, left, right});
    }
  }
  std::erase_if(lines, [](const InkLine& l) { return l.bottom - l.top + l.right - l.left < 3; });
  return lines;
}

// The ink of the whole page as one line.
std::vector<InkLine> inkBox(const folio::testing::GrayImage& page) {
  const auto lines = inkLines(page);
  if (lines.empty()) return {};
  InkLine box = lines.front();
  for (const InkLine& line : lines)
    box = {std::min(box.top, line.top), std::max(box.bottom, line.bottom),
           std::min(box.left, line.left), std::max(box.right, line.right)};
  return {box};
}

// Where the lines of the preview's page and of the paper's differ by more than a pixel.
std::vector<std::string> lineDifferences(const std::vector<InkLine>& shown,
                                         const std::vector<InkLine>& printed) {
  if (shown.size() != printed.size())
    return {std::to_string(shown.size()) + " lines shown, " + std::to_string(printed.size()) +
            " printed"};
  std::vector<std::string> differences;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const InkLine &a = shown[i], &b = printed[i];
    if (std::abs(a.top - b.top) > 1 || std::abs(a.bottom - b.bottom) > 1 ||
        std::abs(a.left - b.left) > 1 || std::abs(a.right - b.right) > 1)
      differences.push_back("line at " + std::to_string(b.top) + ": shown " +
                            std::to_string(a.left) + "-" + std::to_string(a.right) + " x " +
                            std::to_string(a.top) + "-" + std::to_string(a.bottom) + ", printed " +
                            std::to_string(b.left) + "-" + std::to_string(b.right) + " x " +
                            std::to_string(b.top) + "-" + std::to_string(b.bottom));
  }
  return differences;
}

// The preview is the paper: the sample's pages as the preview draws them and as the job it
// prints comes out of the printer, rendered by poppler at the same scale, have every line of
// text at the same place and of the same width within a pixel at 300 dpi; at about the scale
// of a whole page on the screen, where lines touch, the page's ink reaches as far.
TEST_P(DesktopPrinting, ThePreviewDrawsThePagesThePrinterGets) {
  dir.write("FACTURAS.TXT",
            folio::testing::readFile(fs::path(FOLIOPRN_SOURCE_DIR) / "examples/FACTURAS.TXT"));
  std::map<int, std::vector<QImage>> shown;
  const QString name = QString(GetParam()).toLower() + "_sample_preview";
  shown[300] = previewed(dir.file("FACTURAS.TXT"), "", 300, [&](PreviewWindow& preview) {
    for (int page = 0; page < preview.pageCount(); ++page)
      shown[75].push_back(preview.renderPage(page, 75));
    folio::testing::processEventsUntil([] { return false; }, 100);
    expectEveryThumbnailApart(preview);
    EXPECT_DOUBLE_EQ(preview.zoom(), 2);  // as the printing kit opens it
    folio::testing::saveScreenshot(preview, name + "_page1");
    preview.findChild<QPushButton*>("next")->click();
    folio::testing::saveScreenshot(preview, name + "_page2");
    folio::testing::saveScreenshot(*preview.findChild<QListWidget*>("thumbnails"),
                                   name + "_thumbnails");
    preview.findChild<QPushButton*>("print")->click();
  });
  const fs::path printed = received(server_->office, "printed.pdf");
  ASSERT_FALSE(printed.empty());
  const fs::path artifact = fs::path(FOLIOPRN_TEST_ARTIFACTS) / (name.toStdString() + "_printed");
  EXPECT_EQ(folio::testing::runPeer({"pdftoppm", "-r", "100", "-png", "-singlefile",
                                     printed.string(), artifact.string()})
                .status,
            0);
  for (const auto& [dpi, pages] : shown) {
    const fs::path stem = dir.file("paper" + std::to_string(dpi));
    ASSERT_EQ(folio::testing::runPeer(
                  {"pdftoppm", "-r", std::to_string(dpi), "-gray", printed.string(), stem.string()})
                  .status,
              0);
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t page = 0; page < pages.size(); ++page) {
      auto paper = folio::testing::readPgm(stem.string() + "-" + std::to_string(page + 1) + ".pgm");
      ASSERT_TRUE(paper);
      auto lines = dpi == 300 ? inkLines : inkBox;
      EXPECT_EQ(lineDifferences(lines(grey(pages[page])), lines(*paper)),
                std::vector<std::string>{})
          << "page " << page + 1 << " at " << dpi << " dpi";
    }
  }
}

TEST_P(DesktopPrinting, PreviewClosedWithoutPrintingSendsNothing) {
  auto made = engine();
  made->SelPrinter(false, true);
  folio::testing::whenModalOpens([](QWidget& window) { window.close(); });
  twoPages(*made, "Nada");
  made->Release();
  EXPECT_FALSE(made->outputFailed());
  EXPECT_TRUE(server_->office.idle(std::chrono::milliseconds(500)));
  EXPECT_TRUE(pageFiles().empty());
}

TEST_P(DesktopPrinting, APrinterThatVanishesBeforeTheEndIsAFailedOutput) {
  server_->cupsd.addQueue("Gone", "socket://127.0.0.1:9/");
  auto made = engine();
  made->SelPrinter(false, false, false, std::nullopt, "Gone");
  ASSERT_FALSE(made->lPrError);
  server_->cupsd.removeQueue("Gone");
  QString box;
  qtUi->setMessageBoxHook([&](QMessageBox& shown) {
    box = shown.text();
    shown.accept();
  });
  ::testing::internal::CaptureStderr();
  twoPages(*made, "perdido");
  std::string said = ::testing::internal::GetCapturedStderr();
  made->Release();
  EXPECT_TRUE(made->outputFailed());
  EXPECT_NE(said.find("Gone"), std::string::npos) << said;
  EXPECT_TRUE(box.contains("Gone")) << box.toStdString();
}

TEST_P(DesktopPrinting, AStoppedQueueTakesTheJobAndSaysItWaits) {
  server_->cupsd.addQueue("Paused", "socket://127.0.0.1:9/");
  server_->cupsd.stopQueue("Paused");
  auto made = engine();
  made->SelPrinter(false, false, false, std::nullopt, "Paused");
  ASSERT_FALSE(made->lPrError);
  ::testing::internal::CaptureStderr();
  twoPages(*made, "en espera");
  std::string said = ::testing::internal::GetCapturedStderr();
  made->Release();
  EXPECT_FALSE(made->outputFailed());
  EXPECT_NE(said.find("detenida"), std::string::npos) << said;
  server_->cupsd.removeQueue("Paused");
}

// ---- Where texts and boxes land on the paper, read back from what the printer received.

struct WordBox {
  double left = -1, top = -1, right = -1, bottom = -1;  // millimetres from the paper's corner
};

WordBox wordBox(const fs::path& pdf, const std::string& word) {
  auto run = folio::testing::runPeer({"pdftotext", "-bbox", pdf.string(), "-"});
  size_t end = run.out.find(">" + word + "</word>");
  if (end == std::string::npos) return {};
  size_t start = run.out.rfind("<word", end);
  auto value = [&](const char* name) {
    size_t at = run.out.find(std::string(name) + "=\"", start);
    return std::stod(run.out.substr(at + std::strlen(name) + 2)) * 25.4 / 72;
  };
  return {value("xMin"), value("yMin"), value("xMax"), value("yMax")};
}

// Dark pixels of a box of the first page, rendered in grey at 150 dpi.
int darkPixels(const fs::path& pdf, const fs::path& scratch, double top, double left, double bottom,
               double right) {
  auto px = [](double mm) { return std::to_string(int(mm / 25.4 * 150)); };
  auto run = folio::testing::runPeer({"pdftoppm", "-r", "150", "-gray", "-singlefile", "-x",
                                      px(left), "-y", px(top), "-W", px(right - left), "-H",
                                      px(bottom - top), pdf.string(), scratch.string()});
  EXPECT_EQ(run.status, 0) << run.out;
  std::string pgm = folio::testing::readBytes(scratch.string() + ".pgm");
  size_t header = 0;
  for (int fields = 0; fields < 4 && header < pgm.size(); ++header)
    if (std::isspace(static_cast<unsigned char>(pgm[header])) &&
        !std::isspace(static_cast<unsigned char>(pgm[header - 1])))
      ++fields;
  return int(std::count_if(pgm.begin() + long(header), pgm.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 128; }));
}

constexpr double kRow = 4.25531914893617, kTopOffset = 7.272727272727273;
constexpr double kColumn12 = 12 / 4.75, kLeftOffset = 2 * 3.243243243243243;

TEST_F(DesktopPrinting, DefaultOutputHangsTextsFromTheirTopUntilAnAlignmentIsSet) {
  auto hb = engine("HBPRINTER");
  hb->SelPrinter(false, false);
  hb->BeginDoc("placement");
  hb->BeginPage();
  hb->PrintData(5, 10, "TOPEDGE");
  hb->PrintData(8, 10, "RIGHT", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "R", 10);
  hb->PrintData(12, 10, "AFTER");
  hb->PrintData(20, 10, "HIDDEN");
  hb->PrintRectangle(19, 8, 22, 30);
  hb->EndPage();
  hb->EndDoc();
  hb->Release();
  fs::path pdf = received(server_->office, "placement.pdf");
  ASSERT_FALSE(pdf.empty());

  WordBox top = wordBox(pdf, "TOPEDGE");
  EXPECT_NEAR(top.left, 10 * kColumn12 + kLeftOffset, 0.3);
  EXPECT_NEAR(top.top, 5 * kRow + kTopOffset, 0.6);
  // Right-aligned: it ends where its field of 10 columns ends, its baseline on the row.
  WordBox right = wordBox(pdf, "RIGHT");
  double baseline = 8 * kRow + kTopOffset;
  EXPECT_NEAR(right.right, 20 * kColumn12 + kLeftOffset, 0.3);
  EXPECT_LT(right.top, baseline - 2);
  EXPECT_GT(right.bottom, baseline);
  // From then on a left-aligned text stands on its row as well.
  WordBox after = wordBox(pdf, "AFTER");
  EXPECT_LT(after.top, 12 * kRow + kTopOffset - 2);
  // The box's white interior covers the text printed before it.
  EXPECT_EQ(darkPixels(pdf, dir.file("inside"), 20 * kRow + kTopOffset + 0.5,
                       10 * kColumn12 + kLeftOffset, 21 * kRow + kTopOffset,
                       16 * kColumn12 + kLeftOffset),
            0);
}

TEST_F(DesktopPrinting, MiniPrintCentresOnThePointAndLeavesBoxesOpen) {
  auto mini = engine("MINIPRINT");
  mini->SelPrinter(false, false);
  mini->BeginDoc("placement");
  mini->BeginPage();
  mini->PrintData(20, 10, "VISIBLE");
  mini->PrintRectangle(19, 8, 22, 30);
  mini->SetUnits("MM");
  mini->PrintData(150, 100, "CENTRO", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "C");
  mini->PrintData(160, 100, "IZQUIERDA", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                  std::nullopt, std::nullopt, std::nullopt, 90);
  mini->EndPage();
  mini->EndDoc();
  mini->Release();
  fs::path pdf = received(server_->office, "mini.pdf");
  ASSERT_FALSE(pdf.empty());

  WordBox centre = wordBox(pdf, "CENTRO");
  EXPECT_NEAR((centre.left + centre.right) / 2, 100, 0.3);
  EXPECT_NEAR(centre.top, 150, 0.6);
  WordBox left = wordBox(pdf, "IZQUIERDA");  // left again, and horizontal whatever the angle
  EXPECT_NEAR(left.left, 100, 0.3);
  EXPECT_GT(left.right - left.left, left.bottom - left.top);
  EXPECT_GT(darkPixels(pdf, dir.file("inside"), 20 * kRow + kTopOffset + 0.5,
                       10 * kColumn12 + kLeftOffset, 21 * kRow + kTopOffset,
                       16 * kColumn12 + kLeftOffset),
            0);
}

}  // namespace
}  // namespace folio::gui
