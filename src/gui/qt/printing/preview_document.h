#pragma once
// A document recorded for the preview: each page becomes a page file as it ends; the preview
// window shows them when the document ends and prints them, drawn again from the same calls,
// as a new job of the same name and settings. The page files go when the window closes.
#include <memory>

#include "ui/page_files.h"
#include "ui/printing.h"
#include "gui/qt/printing/printer_document.h"

namespace folio::gui {

class PreviewDocument final : public ForwardingDocument {
 public:
  explicit PreviewDocument(const DocumentSetup& setup);

  void beginPage() override;
  void endPage() override;
  bool finish() override;
  std::string failure() const override { return failure_; }
  std::vector<std::string> pageFiles() const override { return files_.files(); }
  void setPreviewScale(double scale) override { setup_.previewScale = scale; }
  double paperHeightMm() const override { return paperHeightOf(layout_); }

  // Sends the recorded pages to the job's printer; false (and a stop box) when refused.
  bool printPages();

 protected:
  PageCanvas& page() override { return *canvas_; }

 private:
  DocumentSetup setup_;
  PageFiles files_;
  PageRecording page_;
  NullCanvas betweenPages_;
  PageCanvas* canvas_ = &betweenPages_;
  // Asked of the printer once: the job's page setup stays the same until the window shows.
  QPageLayout layout_;
  size_t pageCount_ = 0;
  bool storeReported_ = false;
  std::string failure_;
};

}  // namespace folio::gui
