#pragma once
// A document recorded for the preview: each page becomes a page file as it ends; the preview
// window shows them when the document ends and prints them, drawn again from the same calls,
// as a new job of the same name and settings. The page files go when the window closes.
#include <memory>

#include "gui/page_files.h"
#include "gui/printing.h"
#include "gui/qt/printing/printer_document.h"

namespace folio::gui {

class PreviewDocument final : public PrintDocument {
 public:
  explicit PreviewDocument(const DocumentSetup& setup);

  void beginPage() override;
  void endPage() override;
  bool finish() override;
  std::string failure() const override { return failure_; }
  std::vector<std::string> pageFiles() const override { return files_.files(); }
  void setPreviewScale(double scale) override { setup_.previewScale = scale; }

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

  // Sends the recorded pages to the job's printer; false (and a stop box) when refused.
  bool printPages();

 private:
  DocumentSetup setup_;
  PageFiles files_;
  PageRecording page_;
  NullCanvas betweenPages_;
  PageCanvas* canvas_ = &betweenPages_;
  size_t pageCount_ = 0;
  bool storeReported_ = false;
  std::string failure_;
};

}  // namespace folio::gui
