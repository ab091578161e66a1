#include <benchmark/benchmark.h>

#include "platform/Clock.h"

// The cost of the tick query that long walks make between elements.
static void BM_Ticks(benchmark::State& state) {
    auto& clock = kiv::platform::GetClock();
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.Ticks());
}
BENCHMARK(BM_Ticks);
