#pragma once
// A document for a CUPS queue: its pages go into a PDF in an exclusively created temporary
// file, which is sent whole with the job's attributes when the document ends, and removed.
#include <QFile>
#include <memory>
#include <vector>

#include "ui/printing.h"
#include "gui/qt/printing/pdf_pages.h"
#include "platform/printers.h"

namespace folio::gui {

// The paper and orientation of a job, and the IPP attributes that ask the printer for them.
struct JobPlan {
  QPageLayout layout;
  std::vector<platform::JobOption> options;
};
JobPlan planJob(const PageSetup& setup);
double paperHeightOf(const QPageLayout& layout);

class PrinterDocument final : public ForwardingDocument {
 public:
  // nullptr, with the reason, when the temporary file cannot be created.
  static std::unique_ptr<PrinterDocument> start(const DocumentSetup& setup, std::string& failure);
  ~PrinterDocument() override;

  void beginPage() override;
  void endPage() override;
  bool finish() override;
  std::string failure() const override { return failure_; }
  std::vector<std::string> pageFiles() const override { return {}; }
  double paperHeightMm() const override { return paperHeightOf(plan_.layout); }

 protected:
  PageCanvas& page() override { return *canvas_; }

 private:
  PrinterDocument(const DocumentSetup& setup, std::string path, int fd);

  DocumentSetup setup_;
  JobPlan plan_;
  std::string path_;
  QFile file_;
  std::unique_ptr<PdfPages> pages_;
  PageCanvas* canvas_ = nullptr;  // the page in progress; a sink that draws nothing between
  int page_ = 0;
  bool outsideReported_ = false;
  std::string failure_;
};

}  // namespace folio::gui
