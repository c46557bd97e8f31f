// Every writer over a sink that fails at any point, as a full disk does: the writer neither
// crashes nor stops taking calls, the failure reaches whoever finishes the sink, nothing goes
// out past the failure, and the same writer over a sink with just enough room succeeds.
#include "io/failing_sink.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/sheets/biff_sheet.h"
#include "engine/backends/documents/document_lines.h"
#include "engine/backends/ports/dosprint.h"
#include "engine/backends/sheets/html_sheet.h"
#include "io/byte_writer.h"
#include "io/sink.h"
#include "pdf/h_pdf.h"

namespace folio::testing {
namespace {

const std::string kBlack = pdf::colourEscape(0, 0, 0);
const std::string kLine = "  000123  TORNILLO HEXAGONAL M8 x 40 ZINCADO      UND     1.250";

struct Writer {
  const char* name;
  // Writes a document of a few pages into the sink; a failure when the writer or the sink said
  // that it failed.
  std::function<Status(io::Sink&)> write;
};

Status pdfDocument(io::Sink& sink) {
  pdf::TPDF pdf(sink);
  for (int page = 0; page < 3; ++page) {
    pdf.NewPage();
    for (int line = 0; line < 40; ++line) pdf.AtSay(kBlack + "some report text", 10 + line, 10);
  }
  return pdf.Close();
}

// The RTF and CSV back-ends keep their whole document as lines.
Status documentLines(io::Sink& sink) {
  engine::DocumentLines lines;
  for (int line = 0; line < 2000; ++line) lines.add(kLine);
  lines.writeTo(sink);
  return sink.finish();
}

Status biffSheet(io::Sink& sink) {
  std::vector<std::string> lines(300, kLine);
  lines.push_back(std::string(600, 'x'));  // a row of three cells
  engine::writeBiffSheet(lines, sink);
  return sink.finish();
}

Status htmlPage(io::Sink& sink) {
  engine::HtmlSheet page(sink, "list", {"Courier New", 12});
  engine::SheetCell cell;
  cell.text = kLine;
  cell.bold = true;
  const std::vector<engine::SheetCell> cells(3, cell);
  for (std::size_t row = 1; row <= 300; row += 2) page.row(row, cells, {});
  page.end();
  return sink.finish();
}

// The DOS print file: bytes one by one through the head's buffer, more than one buffer-full.
Status dosPrintFile(io::Sink& sink) {
  io::ByteWriter writer(sink);
  engine::PrintHead head(writer);
  for (int page = 0; page < 20; ++page) {
    for (int row = 1; row <= 66; ++row) head.place(row, 2, kLine);
    head.eject();
  }
  writer.flush();
  return sink.finish();
}

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

class EveryWriter : public ::testing::TestWithParam<Writer> {};

TEST_P(EveryWriter, ReportsAFailingSinkAndWritesNothingPastTheFailure) {
  io::MemorySink whole;
  ASSERT_TRUE(GetParam().write(whole));
  const std::string& all = whole.data();
  for (std::size_t limit :
       {std::size_t{0}, std::size_t{5}, std::size_t{300}, all.size() / 2, all.size() - 1}) {
    FailingSink sink(limit);
    EXPECT_FALSE(GetParam().write(sink)) << limit;
    EXPECT_LE(sink.data().size(), limit);
    EXPECT_TRUE(all.starts_with(sink.data())) << limit;
  }
  FailingSink roomy(all.size());
  EXPECT_TRUE(GetParam().write(roomy));
  EXPECT_EQ(roomy.data(), all);
}

INSTANTIATE_TEST_SUITE_P(Writers, EveryWriter,
                         ::testing::Values(Writer{"Pdf", pdfDocument},
                                           Writer{"DocumentLines", documentLines},
                                           Writer{"BiffSheet", biffSheet},
                                           Writer{"DosPrintFile", dosPrintFile},
                                           Writer{"HtmlPage", htmlPage}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace folio::testing
