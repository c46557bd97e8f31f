// What the interpreter pays for serving the GUI before every report byte.
#include <benchmark/benchmark.h>

#include "platform/message_pump.h"

namespace {

bool idleGui() { return true; }

void BM_PumpPerByte(benchmark::State& state) {
  folio::platform::installMessageHandler(state.range(0) ? idleGui : nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(folio::platform::processPendingMessages());
  folio::platform::installMessageHandler(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PumpPerByte)->ArgName("handler")->Arg(0)->Arg(1);

}  // namespace
