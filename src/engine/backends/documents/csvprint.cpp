// TCSVPRINT: the job as semicolon-separated lines, one per report row, the texts of a row as its
// fields; pages follow one another without a separator. Texts are never quoted.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/backends/documents/collected_lines.h"
#include "engine/backends/documents/document_file.h"

namespace folio::engine {
namespace {

class TCSVPRINT final : public TPRINTBASE {
 public:
  TPRINTBASE& PrintImage(double, double, double, double, std::string) override { return *this; }

 protected:
  void InitX() override {
    ImPreview = false;
    cPrintLibrary = "CSVPRINT";
  }

  void SelPrinterX(bool, bool, bool, std::optional<int>, const std::optional<std::string>&,
                   std::optional<int>, std::optional<int>) override {
    aPrintCsv.clear();
  }

  void BeginDocX() override { open(); }

  void PrintDataX(double nRow, double nCol, const Value&, const std::string&, double nSize, bool,
                  const Colour&, const std::string& cAlign, double, const std::string& cText, bool,
                  double) override {
    page_.collect(*this, nRow, nCol, cText, nSize, cAlign);
  }

  // Engine row r of a page becomes line r + 1 of the page's block; the block ends with the
  // page's last row that carries text.
  void EndPageX() override {
    double line = 0;
    for (const CollectedText& text : page_.take()) {
      for (; line < text.row; ++line) aPrintCsv.add();
      // A row above the first, before the document has a line, still gets one of its own:
      // last() begins it.
      addField(aPrintCsv.last(), text.text);
    }
  }

  void EndDocX() override {
    if (!aPrintCsv.isOpen()) open();
    std::string path;
    const Status finished = aPrintCsv.finish(path);
    if (!finished) return failOutput(finished.message());
    documentWritten(path);
    if (ImPreview) openDocument(path, Message::CsvNotAssociated);
  }

 private:
  // The file is made while the report runs: the lines go to it as they are finished.
  void open() { aPrintCsv.open(documentPath(Cargo, "csv")); }

  // The first field goes in as it is; later ones keep the separator theirs by turning their
  // own semicolons into commas.
  static void addField(std::string& line, const std::string& text) {
    if (line.empty()) {
      line = text;
      return;
    }
    line += ';';
    const std::size_t start = line.size();
    line += text;
    std::replace(line.begin() + static_cast<std::ptrdiff_t>(start), line.end(), ';', ',');
  }

  StreamedLines aPrintCsv;  // the file's lines not yet written, in output order
  CollectedPage page_;
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeCsvPrint(std::string_view) { return std::make_unique<TCSVPRINT>(); }

}  // namespace folio::engine
