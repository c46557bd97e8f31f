/*
 * The first beginPage() opens the painter and builds the one canvas that the pages share; later
 * calls only move the writer on to a fresh page. endPage() collects what the canvas noted about
 * text off the paper, and finish() ends the painter, which completes the PDF.
 */
#include "gui/qt/printing/pdf_pages.h"

#include <QIODevice>

namespace folio::gui {

QPageLayout pageLayoutOf(const QPageSize& size, bool landscape) {
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PdfPages::PdfPages(QIODevice& output, const QPageLayout& layout, const QString& title)
    : writer_(&output), pageMm_(layout.fullRect(QPageLayout::Millimeter).size()) {
  writer_.setResolution(int(kDeviceDpi));
  writer_.setPageLayout(layout);
  writer_.setTitle(title);
  writer_.setCreator(QStringLiteral("Folioprn"));
}

PdfPages::~PdfPages() {
  if (painter_.isActive()) painter_.end();
}

PageCanvas& PdfPages::beginPage() {
  // Beginning the painter already opens the PDF's first page, so newPage() is needed from the
  // second page on.
  if (pages_++ == 0) {
    painter_.begin(&writer_);
    canvas_ = std::make_unique<PainterCanvas>(painter_, kDeviceDpi, pageMm_);
  } else {
    writer_.newPage();
  }
  return *canvas_;
}

std::optional<double> PdfPages::endPage() {
  return canvas_ ? canvas_->takeOutsideText() : std::nullopt;
}

bool PdfPages::finish() {
  if (pages_ == 0) beginPage();
  return painter_.end();
}

}  // namespace folio::gui
