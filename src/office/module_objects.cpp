/*
 * Wraps the module's spreadsheet documents so that the program holds an object of its own for
 * each. ModuleOffice makes the wrapper, whose methods pass their arguments on unchanged and run
 * the inner call inside acrossModule(). Dropping the wrapper deletes the inner document with the
 * module's code, so the module has to stay mapped until then.
 */
#include "office/module_objects.h"

namespace folio::office {
namespace {

class ModuleSpreadsheet final : public SpreadsheetDocument {
 public:
  explicit ModuleSpreadsheet(std::unique_ptr<SpreadsheetDocument> inner)
      : inner_(std::move(inner)) {}

  SheetSize size() const override {
    return acrossModule([&] { return inner_->size(); });
  }
  void setSheetName(const std::string& name) override {
    acrossModule([&] { inner_->setSheetName(name); });
  }
  void setSheetFont(const std::string& name, double height) override {
    acrossModule([&] { inner_->setSheetFont(name, height); });
  }
  void write(const SheetBlock& block) override {
    acrossModule([&] { inner_->write(block); });
  }
  void setColumnWidths(const std::vector<double>& points) override {
    acrossModule([&] { inner_->setColumnWidths(points); });
  }
  void fitPageWidth() override {
    acrossModule([&] { inner_->fitPageWidth(); });
  }
  void storeToUrl(const std::string& url) override {
    acrossModule([&] { inner_->storeToUrl(url); });
  }
  void close() override {
    acrossModule([&] { inner_->close(); });
  }

 private:
  std::unique_ptr<SpreadsheetDocument> inner_;  // the module's, deleted through its own vtable
};

}  // namespace

std::unique_ptr<SpreadsheetDocument> ModuleOffice::newHiddenSpreadsheet() {
  // Creation can throw too, so it also runs inside acrossModule(); the wrapper is made only once
  // there is a document to own.
  return std::make_unique<ModuleSpreadsheet>(
      acrossModule([&] { return inner_.newHiddenSpreadsheet(); }));
}

}  // namespace folio::office
