#pragma once
// A document for a CUPS queue: its pages go into a PDF in an exclusively created temporary
// file, which is sent whole with the job's attributes when the document ends, and removed.
#include <QFile>
#include <memory>
#include <vector>

#include "gui/printing.h"
#include "gui/qt/printing/pdf_pages.h"
#include "platform/printers.h"

namespace folio::gui {

// The paper and orientation of a job, and the IPP attributes that ask the printer for them.
struct JobPlan {
  QPageLayout layout;
  std::vector<platform::JobOption> options;
};
JobPlan planJob(const PageSetup& setup);

class PrinterDocument final : public PrintDocument {
 public:
  // nullptr, with the reason, when the temporary file cannot be created.
  static std::unique_ptr<PrinterDocument> start(const DocumentSetup& setup,
                                                std::string& failure);
  ~PrinterDocument() override;

  void beginPage() override;
  void endPage() override;
  bool finish() override;
  std::string failure() const override { return failure_; }
  std::vector<std::string> pageFiles() const override { return {}; }

  void text(double y, double x, std::string_view text, const FontSpec& font, const Rgb& colour,
            TextAnchor anchor) override {
    canvas_->text(y, x, text, font, colour, anchor);
  }
  void line(double y1, double x1, double y2, double x2, const PenSpec& pen) override {
    canvas_->line(y1, x1, y2, x2, pen);
  }
  void rectangle(double y1, double x1, double y2, double x2, const PenSpec& pen,
                 std::optional<Rgb> fill) override {
    canvas_->rectangle(y1, x1, y2, x2, pen, fill);
  }
  void roundRectangle(double y1, double x1, double y2, double x2, double cornerWidth,
                      double cornerHeight, const PenSpec& pen, std::optional<Rgb> fill) override {
    canvas_->roundRectangle(y1, x1, y2, x2, cornerWidth, cornerHeight, pen, fill);
  }
  void fillRectangle(double top, double left, double bottom, double right,
                     const Rgb& colour) override {
    canvas_->fillRectangle(top, left, bottom, right, colour);
  }
  void picture(double y, double x, double height, double width,
               const std::string& file) override {
    canvas_->picture(y, x, height, width, file);
  }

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
