// THTMLPRINT: the same sheet as the workbook back-end makes, saved as an HTML page of our own
// writing, written as the pages of the report end.
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/backends.h"
#include "engine/backends/documents/document_file.h"
#include "engine/backends/sheets/html_sheet.h"
#include "engine/backends/sheets/sheet_backend.h"
#include "io/replacing_file_sink.h"

namespace folio::engine {
namespace {

// The page goes to the document's name only when whole, as every document does.
class PageWriter final : public SheetWriter {
 public:
  PageWriter(const std::string& hostPath, const std::string& title, const SheetFont& font)
      : sink_(hostPath) {
    if (sink_.status()) page_.emplace(sink_, title, font);
  }

  Status started() const override { return page_ ? Status() : sink_.status(); }

  void row(std::size_t number, std::span<const SheetCell> cells,
           std::span<const PlacedPicture> pictures) override {
    page_->row(number, cells, pictures);
  }

  Status finish(std::span<const double>) override {
    page_->end();
    return finishDocument(sink_);
  }

  const std::string& path() const override { return sink_.path(); }

 private:
  io::ReplacingFileSink sink_;
  std::optional<HtmlSheet> page_;
};

class THTMLPRINT final : public SheetBackend {
 protected:
  std::string_view extension() const override { return "html"; }
  Message notAssociatedMessage() const override { return Message::HtmlNotAssociated; }
  // Twice a workbook's rows: a 100 MB report fits, and a report of nothing but form feeds,
  // three rows each, is still refused before its page grows past reason.
  std::size_t rowLimit() const override { return 2 * kSheetRows; }
  bool measuresColumns() const override { return false; }

  std::unique_ptr<SheetWriter> startSheet(const std::string& hostPath, const std::string& sheetName,
                                          const SheetFont& font) override {
    return std::make_unique<PageWriter>(hostPath, sheetName, font);
  }
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeHtmlPrint(std::string_view) {
  return std::make_unique<THTMLPRINT>();
}

}  // namespace folio::engine
