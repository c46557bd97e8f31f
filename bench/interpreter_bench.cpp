// The interpreter's throughput, with and without the per-byte message processing, into an
// engine that prints nothing and into the DOS text output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/tprint.h"
#include "report/interpreter.h"
#include "support/report_generator.h"

namespace {

using namespace folio;

const std::string& reportPath() {
  static const std::string path = [] {
    std::string file = (std::filesystem::temp_directory_path() / "folioprn-bench-report.txt").string();
    std::string report = bench::generateReport({.seed = 7, .bytes = 8 << 20});
    std::ofstream(file, std::ios::binary).write(report.data(), static_cast<std::streamsize>(report.size()));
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
  for (auto _ : state) runOnce<kMessages>(engine);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(reportPath())));
}

template <bool kMessages>
void IntoDosText(benchmark::State& state) {
  setenv("FOLIOPRN_PORT_LPT1", "/dev/null", 1);
  setenv("FOLIOPRN_HEADLESS", "1", 1);
  for (auto _ : state) {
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
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(reportPath())));
}

BENCHMARK(IntoNothing<true>)->Name("interpreter/null/with-messages")->Unit(benchmark::kMillisecond);
BENCHMARK(IntoNothing<false>)->Name("interpreter/null/without-messages")->Unit(benchmark::kMillisecond);
BENCHMARK(IntoDosText<true>)->Name("interpreter/dostext/with-messages")->Unit(benchmark::kMillisecond);
BENCHMARK(IntoDosText<false>)->Name("interpreter/dostext/without-messages")->Unit(benchmark::kMillisecond);

}  // namespace
