#pragma once
// What the two desktop-printer back-ends share: the machine's printers in sorted order, and
// the document of a job on the printing layer, whose pages go to a CUPS queue or a preview.
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/printers/continuation.h"
#include "engine/box_drawing.h"
#include "ui/page_recording.h"
#include "ui/printing.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace folio::engine {

// The CUPS destinations by name, as the printer lists and dialogs show them.
platform::PrinterList sortedPrinters();

class DesktopJob {
 public:
  // False, with the reason, when there is no printing layer or the document cannot start.
  bool start(const gui::DocumentSetup& setup, std::string& failure);
  // With /NOANSI the texts are the report's own bytes in `page`: their box-drawing characters
  // are drawn in their cells and the rest is converted.
  void setOemText(std::optional<platform::OemCodePage> page) {
    if (page) boxLine_.emplace(*page);
  }
  // A text line at its point; `rowHeight` (mm) is the height of the cells of drawn characters.
  void text(double y, double x, const std::string& text, const gui::FontSpec& font,
            const gui::Rgb& colour, gui::TextAnchor anchor, double rowHeight);

  // Where a text or bar whose top lies `top` mm down the report page, and which reaches `below`
  // mm under that, goes on the paper, whose rows are `rowHeight` apart from `rowOffset` down:
  // past its bottom edge it begins a continuation page (never for a blank text). `row` names it
  // on stderr.
  double onPaper(double top, double below, double row, double rowHeight, double rowOffset);
  double onPaper(std::string_view text, double top, double below, double row, double rowHeight,
                 double rowOffset) {
    return platform::isBlank(text) ? continuation_.shifted(top)
                                   : onPaper(top, below, row, rowHeight, rowOffset);
  }
  // Whether a text in the barcode font `family` shows as bars: only where fontconfig has that
  // very family, asked once per family and job.
  bool showsBarcodeFont(std::string_view family);
  // How far a text of `font` at a point of `anchor` reaches below that point, mm.
  static double reachBelow(const gui::FontSpec& font, gui::TextAnchor anchor);

  // The page being drawn; one that draws nothing when no document runs.
  gui::PageCanvas& canvas() {
    return document_ ? *document_ : static_cast<gui::PageCanvas&>(none_);
  }
  void beginPage();
  void endPage();
  void setPreviewScale(double scale);
  // Sends or previews the document; false, with the reason, when it was not accepted.
  bool finish(std::string& failure);
  void release() { document_.reset(); }
  bool running() const { return document_ != nullptr; }
  gui::PrintDocument* document() { return document_.get(); }

 private:
  std::unique_ptr<gui::PrintDocument> document_;
  gui::NullCanvas none_;
  std::optional<BoxLine> boxLine_;
  ContinuationPages continuation_;
  std::vector<std::pair<std::string, bool>> barcodeFonts_;
};

}  // namespace folio::engine
