/*
 * beginPage() points canvas_ at the recording and endPage() hands that recording to files_, so
 * calls made between pages land in a null canvas. finish() runs the window modally, and the window
 * calls back into printPages(), which replays the stored pages into a new PrinterDocument.
 * failure_ carries the outcome of the last print attempt back to finish().
 */
#include "gui/qt/printing/preview_document.h"

#include <QApplication>
#include <QFile>

#include "gui/qt/printing/painter_canvas.h"
#include "gui/qt/printing/preview_window.h"
#include "ui/ui.h"
#include "platform/ansi_text.h"
#include "platform/diagnostics.h"

namespace folio::gui {

PreviewDocument::PreviewDocument(const DocumentSetup& setup)
    : setup_(setup),
      files_(setup.pageFileStamp.empty() ? pageFileStamp() : setup.pageFileStamp),
      layout_(planJob(setup.page).layout) {}

void PreviewDocument::beginPage() {
  page_.clear();
  ++pageCount_;
  // Without a screen there is nothing to show the pages on, so they are not recorded.
  if (!ui().headless()) canvas_ = &page_;
}

void PreviewDocument::endPage() {
  // True without a screen, where beginPage() left canvas_ alone, and when no page was begun;
  // either way there is no recording to store.
  if (canvas_ != &page_) return;
  canvas_ = &betweenPages_;
  std::string failure;
  if (!files_.add(page_, failure) && !storeReported_) {
    storeReported_ = true;
    platform::diagnostic("vista previa: " + failure + "; las páginas quedan en memoria"_ansi);
  }
}

bool PreviewDocument::printPages() {
  DocumentSetup printing = setup_;
  printing.destination = Destination::Printer;
  std::string failure;
  auto document = PrinterDocument::start(printing, failure);
  if (document) {
    for (size_t i = 0; i < files_.count(); ++i) {
      document->beginPage();
      files_.page(i).replay(*document);
      document->endPage();
    }
    if (document->finish()) {
      // A success wipes the refusal of an earlier try from the same window, so refused and then
      // accepted counts as success.
      failure_.clear();
      return true;
    }
    failure = document->failure();
  }
  failure_ = failure;
  reportFailure("Error", failure);
  return false;
}

bool PreviewDocument::finish() {
  if (ui().headless()) {
    platform::diagnostic("Vista previa de " + setup_.title + " (sin pantalla: " +
                         std::to_string(pageCount_) + " páginas sin imprimir)"_ansi);
  } else {
    PreviewWindow window(
        files_, layout_, setup_.previewScale, fromCp1252(setup_.title),
        QFile::decodeName(setup_.savePath.c_str()), [this] { return printPages(); },
        QApplication::activeWindow());
    window.exec();
  }
  files_.removeAll();
  // Closing the window without printing leaves failure_ empty, so that returns true as well.
  return failure_.empty();
}

}  // namespace folio::gui
