#pragma once
// The printing layer over Qt PrintSupport and CUPS, installed for as long as the object lives.
// Starting it also removes the preview page files that an earlier run left when it died.
#include "ui/printing.h"

namespace folio::gui {

class QtPrinting final : public PrintingLayer {
 public:
  QtPrinting();
  ~QtPrinting() override;
  QtPrinting(const QtPrinting&) = delete;
  QtPrinting& operator=(const QtPrinting&) = delete;

  std::optional<PrintDialogChoice> printDialog(const PageSetup& setup) override;
  std::optional<std::string> mediaName(int paper) override;
  std::unique_ptr<PrintDocument> startDocument(const DocumentSetup& setup,
                                               std::string& failure) override;

 private:
  PrintingLayer* previous_;
};

}  // namespace folio::gui
