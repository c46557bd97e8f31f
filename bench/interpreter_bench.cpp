// The interpreter's throughput, with and without the per-byte message processing, into an
// engine that prints nothing and into the DOS text output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/tprint.h"
#include "platform/codepage.h"
#include "report/interpreter.h"
#include "support/report_generator.h"

namespace {

using namespace folio;

const std::string& reportPath() {
  static const std::string path = [] {
    std::string file =
        (std::filesystem::temp_directory_path() / "folioprn-bench-report.txt").string();
    std::string report = bench::generateReport({.seed = 7, .bytes = 8 << 20});
    std::ofstream(file, std::ios::binary)
        .write(report.data(), static_cast<std::streamsize>(report.size()));
    return file;
  }();
  return path;
}

class NullEngine : public engine::TPRINTBASE {};

template <bool kMessages>
void runOnce(engine::TPRINTBASE& engine) {
  report::ReportFile file(reportPath());
  report::StreamSettings settings;
  settings.fontFace = "Courier New";
  if constexpr (kMessages)
    report::runStream(file, engine, settings);
  else
    report::detail::runStreamWithoutMessages(file, engine, settings);
}

template <bool kMessages>
void IntoNothing(benchmark::State& state) {
  NullEngine engine;
  reportPath();  // written before the clock starts
  for (auto _ : state) runOnce<kMessages>(engine);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(reportPath())));
}

template <bool kMessages>
void IntoDosText(benchmark::State& state) {
  setenv("FOLIOPRN_PORT_LPT1", "/dev/null", 1);
  setenv("FOLIOPRN_HEADLESS", "1", 1);
  auto job = [] {
    auto engine = engine::TPRINT("DOSPRINT");
    engine->Init();
    engine->SelPrinter(false, false, false, {}, std::string("LPT1"));
    engine->BeginDoc("bench");
    engine->NormalDos();
    engine->BeginPage();
    runOnce<kMessages>(*engine);
    engine->EndPage();
    engine->EndDoc();
    engine->Release();
  };
  job();  // once before the clock starts: the report file, the headless windows, the page cache
  for (auto _ : state) job();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(reportPath())));
}

// The OEM conversion every printed line goes through, over the lines of a generated report
// (ASCII with an accented name or box drawing in most of them). Converting a line again
// changes its letters, not the work.
void OemLines(benchmark::State& state) {
  const std::string report = bench::generateReport({.seed = 7, .bytes = 1 << 20});
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < report.size(); at = end + 2) {
    end = std::min(report.find("\r\n", at), report.size());
    lines.emplace_back(report, at, end - at);
  }
  for (auto _ : state)
    for (std::string& line : lines) platform::oemToAnsiInPlace(line, platform::OemCodePage::Cp850);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * report.size()));
}
BENCHMARK(OemLines)->Name("interpreter/oem-conversion");

BENCHMARK(IntoNothing<true>)->Name("interpreter/null/with-messages")->Unit(benchmark::kMillisecond);
BENCHMARK(IntoNothing<false>)
    ->Name("interpreter/null/without-messages")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(IntoDosText<true>)
    ->Name("interpreter/dostext/with-messages")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(IntoDosText<false>)
    ->Name("interpreter/dostext/without-messages")
    ->Unit(benchmark::kMillisecond);

}  // namespace
