// THTMLPRINT: the same sheet as the workbook back-end makes, saved as an HTML page of our own
// writing, written as the pages of the report end.
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/backends/backends.h"
#include "engine/backends/document_file.h"
#include "engine/backends/html_sheet.h"
#include "engine/backends/sheet_backend.h"
#include "io/sink.h"

namespace folio::engine {
namespace {

class PageWriter final : public SheetWriter {
 public:
  PageWriter(const std::string& hostPath, const std::string& title, const SheetFont& font)
      : sink_(hostPath) {
    if (sink_.failure().empty()) page_.emplace(sink_, title, font);
  }

  ~PageWriter() override {
    if (finished_ || !page_) return;
    sink_.finish();
    removeIfOurs();
  }

  std::string startFailure() const override { return page_ ? std::string() : sink_.failure(); }

  void row(std::size_t number, std::span<const SheetCell> cells,
           std::span<const SheetPicture* const> pictures) override {
    page_->row(number, cells, pictures);
  }

  std::string finish(std::span<const double>) override {
    finished_ = true;
    page_->end();
    if (sink_.finish()) return {};
    removeIfOurs();
    return cannotWrite(sink_.path(), sink_.failure());
  }

 private:
  // A page begun and not finished is removed; a device the name led to is left alone.
  void removeIfOurs() {
    if (sink_.regularFile()) ::unlink(sink_.path().c_str());
  }

  io::FileSink sink_;
  std::optional<HtmlSheet> page_;
  bool finished_ = false;
};

class THTMLPRINT final : public SheetBackend {
 protected:
  std::string_view extension() const override { return "html"; }
  int notAssociatedMessage() const override { return 37; }

  std::unique_ptr<SheetWriter> startSheet(const std::string& hostPath,
                                          const std::string& sheetName,
                                          const SheetFont& font) override {
    return std::make_unique<PageWriter>(hostPath, sheetName, font);
  }
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeHtmlPrint(std::string_view) {
  return std::make_unique<THTMLPRINT>();
}

}  // namespace folio::engine
