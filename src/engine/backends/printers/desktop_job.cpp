/*
 * Runs one print job on the desktop printing layer: start() obtains the document, pages are opened
 * and closed on it, texts are drawn on its canvas and finish() hands it over. Without a document
 * the page calls do nothing and drawing goes to a null canvas, so a failed start needs no checks
 * in the callers. Callers pass a row through onPaper() before drawing it, since that may change
 * the page.
 */
#include "engine/backends/printers/desktop_job.h"

#include <algorithm>

#include "engine/backends/documents/document_file.h"
#include "engine/points.h"
#include "platform/ansi_text.h"
#include "platform/fonts.h"

namespace folio::engine {
namespace {

constexpr double kMonospaceAscent = 0.833;  // of the size: Liberation Mono's, Courier New's
constexpr double kMonospaceDescent = 0.300;

}  // namespace

platform::PrinterList sortedPrinters() {
  auto list = platform::listPrinters();
  std::ranges::sort(list.printers, {}, &platform::Printer::name);
  return list;
}

bool DesktopJob::start(const gui::DocumentSetup& setup, std::string& failure) {
  gui::PrintingLayer* layer = gui::printingLayer();
  if (!layer) {
    failure = "no hay capa de impresión de escritorio en este programa"_ansi;
    return false;
  }
  // A copy, because the save path may be filled in below while the caller's setup stays as it was.
  gui::DocumentSetup document = setup;
  // Saved from the preview, the pages are the document a PDF of the same name would be.
  if (document.destination == gui::Destination::Preview && document.savePath.empty())
    document.savePath = documentPath(document.title, "pdf");
  document_ = layer->startDocument(document, failure);
  return document_ != nullptr;
}

void DesktopJob::text(double y, double x, const std::string& text, const gui::FontSpec& font,
                      const gui::Rgb& colour, gui::TextAnchor anchor, double rowHeight) {
  if (!boxLine_) {
    canvas().text(y, x, text, font, colour, anchor);
    return;
  }
  // Cells of a monospaced line, as the report was laid out for a character printer.
  const double size = font.points * kMillimetresPerPoint;
  // Columns are placed by this computed advance, not by measured text, so that runs and drawn box
  // cells share one grid.
  const double advance = size * kCourierAdvance;
  // Box cells are laid out from the baseline: a 10 pt text hung by its top at y has it about 2.94
  // mm lower (3.53 * 0.833).
  const double baseline = anchor.vertical == gui::VAlign::Top ? y + size * kMonospaceAscent : y;
  const bool drawn = boxLine_->split(
      text,
      [&](std::size_t column, std::string_view run) {
        canvas().text(y, x + double(column) * advance, run, font, colour,
                      {gui::HAlign::Left, anchor.vertical});
      },
      [&](std::size_t column, unsigned char byte) {
        BoxCell cell = boxCellOf(baseline, x + double(column) * advance, advance, rowHeight, size);
        for (const BoxShape& shape : boxShapes(byte, boxLine_->page(), cell)) {
          gui::Rgb thinned = colour;  // a shade is the colour thinned towards white
          for (int& component : thinned)
            component = inked(static_cast<unsigned char>(component), shape.ink);
          canvas().fillRectangle(shape.top, shape.left, shape.bottom, shape.right, thinned);
        }
      });
  if (!drawn) canvas().text(y, x, boxLine_->convert(text), font, colour, anchor);
}

double DesktopJob::onPaper(double top, double below, double row, double rowHeight,
                           double rowOffset) {
  if (!document_) return top;
  return continuation_.place(top, below, row, {document_->paperHeightMm(), rowHeight, rowOffset},
                             [&] {
                               // Calls the document directly: this class's beginPage() would reset
                               // the shift just added, and the following rows would again count as
                               // below the paper.
                               document_->endPage();
                               document_->beginPage();
                             });
}

bool DesktopJob::showsBarcodeFont(std::string_view family) {
  auto known = std::ranges::find(barcodeFonts_, family, &std::pair<std::string, bool>::first);
  if (known != barcodeFonts_.end()) return known->second;
  const bool installed = platform::fontFamilyInstalled(family);
  // A missing family is remembered too, so fontconfig is not asked again for either answer.
  barcodeFonts_.emplace_back(family, installed);
  return installed;
}

// For 10 pt this is about 4.0 mm from a top anchor, ascent plus descent, and 1.06 mm from a
// baseline, descent alone.
double DesktopJob::reachBelow(const gui::FontSpec& font, gui::TextAnchor anchor) {
  const double size = font.points * kMillimetresPerPoint;
  return anchor.vertical == gui::VAlign::Top ? size * (kMonospaceAscent + kMonospaceDescent)
                                             : size * kMonospaceDescent;
}

// The shift goes back to 0 first, so the new report page's rows count from the top of its own
// sheet.
void DesktopJob::beginPage() {
  continuation_.newReportPage();
  if (document_) document_->beginPage();
}

void DesktopJob::endPage() {
  if (document_) document_->endPage();
}

void DesktopJob::setPreviewScale(double scale) {
  if (document_) document_->setPreviewScale(scale);
}

// `failure` is written only when false is returned; the document stays held until release().
bool DesktopJob::finish(std::string& failure) {
  if (!document_) return true;  // the start failed and said so already
  if (document_->finish()) return true;
  failure = document_->failure();
  return false;
}

}  // namespace folio::engine
