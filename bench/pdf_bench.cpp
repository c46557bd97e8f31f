// PDF output's hot loops: fixed-number formatting, one report line into the page content, and
// the whole PDF back-end into a file against a plain copy of the same report text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/backends/backends.h"
#include "pdf/h_pdf.h"
#include "pdf/pdf_number.h"
#include "platform/folders.h"
#include "support/null_sink.h"

namespace {

using namespace folio;

using bench::NullSink;

constexpr int kRowsPerPage = 66;
const std::string kLine =
    "  000123  TORNILLO HEXAGONAL M8 x 40 ZINCADO      UND     1.250     0,085   106,25";

void FixedNumbers(benchmark::State& state) {
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> coordinate(0, 842);
  std::vector<double> values(4096);
  for (double& value : values) value = coordinate(random);
  std::string out;
  out.reserve(values.size() * 8);
  for (auto _ : state) {
    out.clear();
    for (double value : values) pdf::appendFixed(out, value);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(FixedNumbers);

// One page of report lines with their colour escape, as the back-end hands them over; the
// second form has a parenthesis or backslash every few letters to escape.
void PageOfText(benchmark::State& state) {
  std::string line = kLine;
  if (state.range(0))
    for (std::size_t i = 3; i < line.size(); i += 7) line[i] = "()\\"[i % 3];
  const std::string text = pdf::colourEscape(0, 0, 0) + line;
  NullSink sink;
  pdf::TPDF writer(sink);
  for (auto _ : state) {
    writer.NewPage();
    for (int row = 1; row <= kRowsPerPage; ++row) {
      writer.SetFont("COURIER", 0, 12);
      writer.AtSay(text, row * 4.25531914893617 + 7.272727272727273, 6.486486486486486);
    }
  }
  (void)writer.Close();  // a null sink never fails
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRowsPerPage * kLine.size()));
}
BENCHMARK(PageOfText)->Arg(0)->Arg(1);

std::size_t pagesFor(std::size_t mebibytes) {
  return (mebibytes << 20) / (kRowsPerPage * (kLine.size() + 2)) + 1;
}

// state.range(0) MiB of report text through PrintData into a PDF file in the temporary folder.
void WholeBackEnd(benchmark::State& state) {
  setenv("FOLIOPRN_HEADLESS", "1", 1);
  const std::string name = platform::tempFolder() + "/folioprn-bench";
  const std::size_t pages = pagesFor(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto backend = engine::makePdfPrint("PDFPRINT");
    backend->Init();
    backend->SelPrinter(false, false, false, 9);
    backend->BeginDoc(name);
    backend->BeginPage();
    for (std::size_t page = 0; page < pages; ++page) {
      if (page) {
        backend->EndPage();
        backend->BeginPage();
      }
      for (int row = 1; row <= kRowsPerPage; ++row) backend->PrintData(row, 0, kLine);
    }
    backend->EndPage();
    backend->EndDoc();
    backend->Release();
  }
  unlink((name + ".pdf").c_str());
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * pages * kRowsPerPage * (kLine.size() + 2)));
}
BENCHMARK(WholeBackEnd)->Arg(16)->Unit(benchmark::kMillisecond);

// The yardstick: the same report text written to a file in 64 KiB blocks.
void PlainFileCopy(benchmark::State& state) {
  const std::string name = platform::tempFolder() + "/folioprn-bench.txt";
  std::string report;
  for (int row = 0; row < kRowsPerPage; ++row) report += kLine + "\r\n";
  const std::size_t pages = pagesFor(static_cast<std::size_t>(state.range(0)));
  std::string block;
  while (block.size() < 65536) block += report;
  const std::size_t total = pages * report.size();
  for (auto _ : state) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t done = 0; done < total; done += block.size())
      benchmark::DoNotOptimize(::write(fd, block.data(), std::min(block.size(), total - done)));
    ::close(fd);
  }
  unlink(name.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(PlainFileCopy)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
