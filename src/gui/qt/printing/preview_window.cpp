/*
 * Pages are drawn again from their recorded calls whenever they are needed: renderPage() replays
 * one into an image at a given resolution for the page view, the thumbnails and the PNG files,
 * while saving a PDF replays them into PdfPages. Navigation and zoom change current_ or zoom_ and
 * then call refresh(), which redraws the page and brings the counter, buttons and list selection
 * into line. The first refresh() waits for showEvent(), and a thumbnail is drawn once, when its
 * cell is in view.
 */
#include "gui/qt/printing/preview_window.h"

#include <QBoxLayout>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "gui/qt/printing/painter_canvas.h"
#include "gui/qt/printing/pdf_pages.h"
#include "ui/saved_pages.h"

namespace folio::gui {
namespace {

constexpr double kZoomStep = 1.25;
constexpr int kThumbnailWidth = 110;
constexpr double kPngDpi = 150;
constexpr int kDrawn = Qt::UserRole;  // a thumbnail's page has been drawn

struct SaveFormat {
  PageFormat format;
  QLatin1StringView filter;  // as the save dialog lists it
  QLatin1StringView suffix;
};
constexpr SaveFormat kFormats[] = {
    {PageFormat::Pdf, QLatin1StringView("PDF (*.pdf)"), QLatin1StringView("pdf")},
    {PageFormat::Png, QLatin1StringView("PNG (*.png)"), QLatin1StringView("png")},
};

// A filter that matches no entry falls back to the first one, PDF, which is also the suffix the
// save dialog starts with.
const SaveFormat& formatOf(const QString& filter) {
  for (const SaveFormat& format : kFormats)
    if (filter == format.filter) return format;
  return kFormats[0];
}

}  // namespace

// pages is kept by reference and read at each redraw, so it must outlive the window. A scale of
// zero or less starts at zoom 1.
PreviewWindow::PreviewWindow(const PageFiles& pages, const QPageLayout& layout, double scale,
                             const QString& title, const QString& savePath,
                             std::function<bool()> print, QWidget* parent)
    : QDialog(parent),
      pages_(pages),
      layout_(layout),
      pageMm_(layout.fullRect(QPageLayout::Millimeter).size()),
      zoom_(scale > 0 ? scale : 1),
      savePath_(savePath),
      print_(std::move(print)) {
  setObjectName("folioprn_preview");
  setWindowTitle(QString::fromUtf8("Vista previa - ") + title);
  setWindowModality(Qt::ApplicationModal);
  resize(900, 700);

  auto* buttons = new QHBoxLayout;
  auto add = [&](const char* name, const char* text) {
    QPushButton* button = addButton(name, QString::fromUtf8(text));
    buttons->addWidget(button);
    return button;
  };
  connect(add("first", "Primera"), &QPushButton::clicked, this, [this] { showPage(0); });
  connect(add("previous", "Anterior"), &QPushButton::clicked, this,
          [this] { showPage(current_ - 1); });
  counter_ = new QLabel(this);
  counter_->setObjectName("counter");
  buttons->addWidget(counter_);
  connect(add("next", "Siguiente"), &QPushButton::clicked, this,
          [this] { showPage(current_ + 1); });
  connect(add("last", "Última"), &QPushButton::clicked, this,
          [this] { showPage(int(pages_.count()) - 1); });
  connect(add("zoomIn", "Zoom +"), &QPushButton::clicked, this, [this] { zoomBy(kZoomStep); });
  connect(add("zoomOut", "Zoom -"), &QPushButton::clicked, this, [this] { zoomBy(1 / kZoomStep); });
  connect(add("save", "Guardar"), &QPushButton::clicked, this, [this] { askAndSave(); });
  connect(add("print", "Imprimir"), &QPushButton::clicked, this, [this] { printPages(); });
  connect(add("close", "Cerrar"), &QPushButton::clicked, this, &QDialog::accept);
  buttons->addStretch();

  thumbnails_ = new QListWidget(this);
  thumbnails_->setObjectName("thumbnails");
  thumbnails_->setViewMode(QListView::IconMode);
  thumbnails_->setFlow(QListView::TopToBottom);
  thumbnails_->setWrapping(false);
  thumbnails_->setMovement(QListView::Static);
  thumbnails_->setSpacing(6);
  // Every page has its cell, of the page's own shape, with a blank page in it until its turn
  // to be drawn comes: cells that grew as their pictures came in were laid over one another.
  const QSize thumbnail(kThumbnailWidth,
                        int(kThumbnailWidth * pageMm_.height() / pageMm_.width() + 0.5));
  // A4 portrait gives 110 * 297 / 210 + 0.5 = 156.07, so a cell of 110 x 156, the size at which
  // renderVisibleThumbnails() later draws the page.
  thumbnails_->setIconSize(thumbnail);
  thumbnails_->setUniformItemSizes(true);
  thumbnails_->setFixedWidth(kThumbnailWidth + 40);
  QPixmap blank(thumbnail);
  blank.fill(Qt::white);
  for (size_t i = 0; i < pages_.count(); ++i)
    thumbnails_->addItem(
        new QListWidgetItem(QIcon(blank), QString::fromUtf8("Página %1").arg(i + 1)));
  // The row is -1 when the list has no current item. The test against current_ avoids drawing
  // again a page that is already shown.
  connect(thumbnails_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != current_) showPage(row);
  });
  // Scrolling brings cells into view that may still hold the blank picture, so each move of the
  // bar looks for pages to draw.
  connect(thumbnails_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { renderVisibleThumbnails(); });

  page_ = new QLabel;
  page_->setObjectName("page");
  page_->setAlignment(Qt::AlignCenter);
  area_ = new QScrollArea(this);
  area_->setObjectName("pageArea");
  // The area is not told to resize its widget, so the label keeps the size refresh() gives it and
  // scroll bars appear once it outgrows the viewport.
  area_->setWidget(page_);
  area_->setAlignment(Qt::AlignCenter);
  area_->setBackgroundRole(QPalette::Dark);

  status_ = new QLabel(this);
  status_->setObjectName("status");

  auto* middle = new QHBoxLayout;
  middle->addWidget(thumbnails_);
  middle->addWidget(area_, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(buttons);
  all->addLayout(middle, 1);
  all->addWidget(status_);
}

QPushButton* PreviewWindow::addButton(const char* name, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one of
  // them.
  button->setAutoDefault(false);
  return button;
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first zoom is relative to the area, whose size is known only now.
  QTimer::singleShot(0, this, [this] {
    refresh();
    renderVisibleThumbnails();
  });
}

QImage PreviewWindow::renderPage(int page, double dpi) const {
  // Millimetres become inches and then pixels, rounded to the nearest: A4 at 150 dpi gives 1240 x
  // 1754. The image is made at least 1 x 1, since a QPainter cannot draw on an empty one.
  QSize size(int(pageMm_.width() / 25.4 * dpi + 0.5), int(pageMm_.height() / 25.4 * dpi + 0.5));
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  // A page number out of range yields a blank white page of the right size instead of an error.
  if (page < 0 || size_t(page) >= pages_.count()) return image;
  // The page is laid out as the printer's is, at the device resolution, and only then scaled
  // to the image: texts measured at a screen's few pixels to the point come out wider, and
  // the last columns fall off a page that holds them on paper. Fonts are sized by the image's
  // resolution, so it says the device's.
  image.setDotsPerMeterX(int(kDeviceDpi / 0.0254 + 0.5));
  image.setDotsPerMeterY(int(kDeviceDpi / 0.0254 + 0.5));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The canvas works in device dots, so this factor brings a full page of them down to the image's
  // width and height.
  painter.scale(dpi / kDeviceDpi, dpi / kDeviceDpi);
  PainterCanvas canvas(painter, kDeviceDpi, pageMm_);
  pages_.page(size_t(page)).replay(canvas);
  return image;
}

void PreviewWindow::showPage(int page) {
  // With no pages the upper bound below would be -1, under the lower bound of 0, and std::clamp is
  // undefined for that.
  if (pages_.count() == 0) return;
  // Callers may step past either end: going back from page 0 asks for -1 and stays at 0.
  current_ = std::clamp(page, 0, int(pages_.count()) - 1);
  refresh();
}

void PreviewWindow::zoomBy(double factor) {
  zoom_ *= factor;
  refresh();
}

void PreviewWindow::refresh() {
  counter_->setText(QString::fromUtf8("Página %1 de %2").arg(current_ + 1).arg(pages_.count()));
  // The buttons are found by the object names the constructor gave them, so a name changed there
  // must change here too, or findChild() returns null.
  findChild<QPushButton*>("previous")->setEnabled(current_ > 0);
  findChild<QPushButton*>("first")->setEnabled(current_ > 0);
  findChild<QPushButton*>("next")->setEnabled(current_ + 1 < int(pages_.count()));
  findChild<QPushButton*>("last")->setEnabled(current_ + 1 < int(pages_.count()));
  // At zoom 1 the whole page fits the area; the zoom multiplies that.
  QSize area = area_->viewport()->size();
  // fit is in pixels per millimetre, the tighter of the two directions. For A4 in a 630 x 594
  // viewport it is min(3, 2) = 2, which at zoom 1 becomes 2 * 25.4 = 50.8 dpi. The floor of 5 dpi
  // keeps a tiny viewport or a small zoom from shrinking the page to nothing.
  double fit = std::min(area.width() / pageMm_.width(), area.height() / pageMm_.height());
  double dpi = std::max(fit * zoom_ * 25.4, 5.0);
  QImage image = renderPage(current_, dpi);
  page_->setPixmap(QPixmap::fromImage(image));
  page_->resize(image.size());
  // The selection only follows current_ here, so the list's signals are held back and the change
  // does not return through currentRowChanged.
  QSignalBlocker quiet(thumbnails_);
  thumbnails_->setCurrentRow(current_);
}

void PreviewWindow::renderVisibleThumbnails() {
  QRect visible = thumbnails_->viewport()->rect();
  // The resolution that makes the page exactly as wide as the icon: about 13.3 dpi for a paper 210
  // mm wide.
  double dpi = kThumbnailWidth / (pageMm_.width() / 25.4);
  for (int row = 0; row < thumbnails_->count(); ++row) {
    QListWidgetItem* item = thumbnails_->item(row);
    // The mark is unset on a new item, which reads as false, so each page is replayed for its
    // thumbnail once and later scrolling costs little.
    if (item->data(kDrawn).toBool()) continue;
    if (!thumbnails_->visualItemRect(item).intersects(visible)) continue;
    QImage thumbnail = renderPage(row, dpi);
    QPainter edge(&thumbnail);
    edge.setPen(Qt::darkGray);
    // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so without the -1 the right and bottom edges would fall outside the image.
    edge.drawRect(thumbnail.rect().adjusted(0, 0, -1, -1));
    // The painter must let go of the image before its pixels are turned into a pixmap.
    edge.end();
    item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
    item->setData(kDrawn, true);
  }
}

bool PreviewWindow::savePages(const QString& path) {
  if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
    // The first image that cannot be saved stops the loop with false; the files written before it
    // stay on disk.
    const auto files = pngPagePaths(QFile::encodeName(path).toStdString(), pages_.count());
    for (std::size_t i = 0; i < files.size(); ++i)
      if (!renderPage(int(i), kPngDpi).save(QFile::decodeName(files[i].c_str()), "PNG"))
        return false;
    return true;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  PdfPages pdf(file, layout_, windowTitle());
  for (size_t i = 0; i < pages_.count(); ++i) {
    pages_.page(i).replay(pdf.beginPage());
    pdf.endPage();
  }
  // The order matters: finish() makes Qt write the end of the PDF into the file, and only then can
  // flush() push out the last buffered bytes and report whether they were written.
  return pdf.finish() && file.flush();
}

void PreviewWindow::askAndSave() {
  QFileDialog dialog(this, QString::fromUtf8("Guardar páginas"));
  dialog.setObjectName("folioprn_save_dialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({kFormats[0].filter, kFormats[1].filter});
  dialog.setDefaultSuffix(kFormats[0].suffix);
  if (!savePath_.isEmpty()) dialog.selectFile(savePath_);
  // The name follows the type chosen, and gets its extension when it has none.
  connect(&dialog, &QFileDialog::filterSelected, &dialog,
          [&dialog](const QString& filter) { dialog.setDefaultSuffix(formatOf(filter).suffix); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The path goes through the file system's byte encoding and back because savedPagesPath() works
  // on byte strings. The path it returns is the one saved to and shown in the status line, and its
  // ending decides between PNG and PDF in savePages().
  const std::string name = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
  const QString path =
      QFile::decodeName(savedPagesPath(name, formatOf(dialog.selectedNameFilter()).format).c_str());
  status_->setText(savePages(path) ? QString::fromUtf8("Guardado en ") + path
                                   : QString::fromUtf8("No se pudo guardar en ") + path);
}

void PreviewWindow::printPages() {
  // The call returns once the job has been handed over or refused. The window stays open either
  // way, so the user can read the result and print again.
  status_->setText(print_() ? QString::fromUtf8("Enviado a la impresora")
                            : QString::fromUtf8("La impresora no aceptó el trabajo"));
}

}  // namespace folio::gui
