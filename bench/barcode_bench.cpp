// The barcode encoders per symbol, and a drawn barcode through the engine into a back-end
// that keeps nothing: the cost a report pays for each barcode field.
#include <benchmark/benchmark.h>

#include "barcode/font_encoders.h"
#include "barcode/symbology.h"
#include "engine/tprintbase.h"

namespace {

using namespace folio;

void FontEan13(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(barcode::STRTOEAN13("590123412345", false));
}
BENCHMARK(FontEan13);

void FontCode128C(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(barcode::STRTO128C("12345678901234567890"));
}
BENCHMARK(FontCode128C);

void BarsEan13(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(barcode::EAN13("590123412345"));
}
BENCHMARK(BarsEan13);

void BarsCode39(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(barcode::CODE3_9("FOLIOPRN-0123456789", barcode::Check::With));
}
BENCHMARK(BarsCode39);

void BarsCode128B(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(barcode::CODE128(text, "B"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BarsCode128B)->Arg(16)->Arg(256);

void BarsInterleaved(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(barcode::INT25("12345678901234", barcode::Check::With));
}
BENCHMARK(BarsInterleaved);

// A drawn EAN-13 in rows and columns: geometry, pattern, and one hook call per bar module.
void DrawnEan13(benchmark::State& state) {
  engine::TPRINTBASE engine;
  for (auto _ : state) engine.PrintBarcode(5, 10, "590123412345", "EAN13", {}, {}, 0.35, 12);
}
BENCHMARK(DrawnEan13);

}  // namespace
