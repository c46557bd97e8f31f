#pragma once
// The preview of a desktop print job: the recorded pages one at a time, thumbnails beside
// them, page navigation, zoom in steps of 1.25, saving (the whole job as one PDF, or one PNG
// for each page) and printing to the job's printer. Modal; its texts are Spanish.
#include <QDialog>
#include <QPageLayout>
#include <functional>

#include "ui/page_files.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace folio::gui {

class PreviewWindow final : public QDialog {
 public:
  // `print` sends the pages to the printer and says whether the scheduler took them.
  // Saving proposes `savePath`.
  PreviewWindow(const PageFiles& pages, const QPageLayout& layout, double scale,
                const QString& title, const QString& savePath, std::function<bool()> print,
                QWidget* parent = nullptr);

  int currentPage() const { return current_; }  // 0-based
  int pageCount() const { return int(pages_.count()); }
  double zoom() const { return zoom_; }
  void showPage(int page);
  void zoomBy(double factor);
  // A name ending in ".png" gets one PNG for each page, <name>-1.png, <name>-2.png, ...; any
  // other name the whole job as a PDF.
  bool savePages(const QString& path);
  QImage renderPage(int page, double dpi) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* addButton(const char* name, const QString& text);
  void refresh();
  void renderVisibleThumbnails();
  void askAndSave();
  void printPages();

  const PageFiles& pages_;
  QPageLayout layout_;
  QSizeF pageMm_;
  double zoom_;
  int current_ = 0;
  QString savePath_;
  std::function<bool()> print_;
  QListWidget* thumbnails_;
  QScrollArea* area_;
  QLabel* page_;
  QLabel* counter_;
  QLabel* status_;
};

}  // namespace folio::gui
