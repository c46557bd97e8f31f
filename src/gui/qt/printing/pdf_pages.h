#pragma once
// Pages drawn into a PDF with Qt's PDF engine: the form a desktop job takes on its way to a
// CUPS queue, and the form the preview saves. Fonts are embedded as subsets.
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <optional>

#include "gui/qt/printing/painter_canvas.h"

class QIODevice;

namespace folio::gui {

class PdfPages {
 public:
  PdfPages(QIODevice& output, const QPageLayout& layout, const QString& title);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  PageCanvas& beginPage();
  // Ends the page; the row (mm) of the first text that fell outside the paper, if one did.
  std::optional<double> endPage();
  // Ends the document (a blank page when none was begun); false when Qt could not write it.
  bool finish();

 private:
  QPdfWriter writer_;
  QPainter painter_;
  std::unique_ptr<PainterCanvas> canvas_;
  QSizeF pageMm_;
  int pages_ = 0;
};

// The page layout of a job: its paper in its orientation, with no margins, since the
// back-ends place everything from the paper's edge.
QPageLayout pageLayoutOf(const QPageSize& size, bool landscape);

}  // namespace folio::gui
