// The placement rule on its own, and the whole DOS back-end (print file, copy to a port) as the
// document grows: throughput, and peak memory that should not grow with the document.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "engine/backends/backends.h"
#include "engine/backends/ports/dosprint.h"
#include "io/byte_writer.h"
#include "io/sink.h"
#include "support/null_sink.h"

namespace {

using namespace folio;

using bench::NullSink;

constexpr int kRowsPerPage = 66;
const std::string kLine =
    "  000123  TORNILLO HEXAGONAL M8 x 40 ZINCADO      UND     1.250     0,085   106,25";

// One page as a report places it: a bold heading (placed twice), then every row at its margin.
template <typename Place, typename Eject>
void page(Place place, Eject eject) {
  place(1, 2, kLine, true);
  for (int row = 2; row <= kRowsPerPage; ++row) place(row, 2, kLine, false);
  eject();
}

void PlacementRule(benchmark::State& state) {
  NullSink sink;
  io::ByteWriter writer(sink);
  engine::PrintHead head(writer);
  auto place = [&](long long row, long long column, const std::string& text, bool bold) {
    head.place(row, column, text);
    if (bold) head.place(row, column, text);
  };
  for (auto _ : state) page(place, [&] { head.eject(); });
  writer.flush();
  state.SetBytesProcessed(static_cast<int64_t>(sink.bytes));
}
BENCHMARK(PlacementRule);

long peakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A document of state.range(0) MiB of print file through PrintData, sent to /dev/null as LPT1.
void WholeBackEnd(benchmark::State& state) {
  setenv("FOLIOPRN_PORT_LPT1", "/dev/null", 1);
  setenv("FOLIOPRN_HEADLESS", "1", 1);
  const std::size_t target = static_cast<std::size_t>(state.range(0)) << 20;
  const std::size_t pageBytes = kRowsPerPage * (kLine.size() + 4) + kLine.size() + 6;
  std::size_t pages = target / pageBytes + 1;
  for (auto _ : state) {
    auto backend = engine::makeDosPrint("DOSPRINT");
    backend->Init();
    backend->SelPrinter(false, false, false, {}, std::string("LPT1"));
    backend->BeginDoc("bench");
    backend->NormalDos();
    backend->BeginPage();
    auto place = [&](double row, double column, const std::string& text, bool bold) {
      backend->PrintData(row, column, text, std::nullopt, std::nullopt, bold);
    };
    for (std::size_t p = 0; p < pages; ++p)
      page(place, [&] {
        backend->EndPage();
        backend->BeginPage();
      });
    backend->EndPage();
    backend->EndDoc();
    backend->Release();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pages * pageBytes));
  state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
}
BENCHMARK(WholeBackEnd)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace
