// The time of the filament sum: 100, 1,000 and 10,000 turns, wound close in
// one layer, in layers of a square section (as many layers as turns a
// layer), and in layers of 10 turns.
#include <benchmark/benchmark.h>

#include <cmath>

#include "winding/filament_inductance.h"

namespace {

void SingleLayer(benchmark::State& state) {
  const long long turns = state.range(0);
  const WindingLayout layout{20, 0.5, turns, turns, 0.5};
  for (auto _ : state) benchmark::DoNotOptimize(InductanceMicrohenry(layout));
  state.counters["uH"] = InductanceMicrohenry(layout);
}
BENCHMARK(SingleLayer)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Multilayer(benchmark::State& state) {
  const long long turns = state.range(0);
  const auto perLayer = static_cast<long long>(std::ceil(std::sqrt(static_cast<double>(turns))));
  const WindingLayout layout{20, 0.5, turns, perLayer, 0.5};
  for (auto _ : state) benchmark::DoNotOptimize(InductanceMicrohenry(layout));
  state.counters["uH"] = InductanceMicrohenry(layout);
}
BENCHMARK(Multilayer)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The most work for a count of turns: a deep winding of 10 turns a layer,
// where every pair of layers holds as many distances as it has pairs.
void DeepMultilayer(benchmark::State& state) {
  const WindingLayout layout{10, 0.1, state.range(0), 10, 0.1};
  for (auto _ : state) benchmark::DoNotOptimize(InductanceMicrohenry(layout));
  state.counters["uH"] = InductanceMicrohenry(layout);
}
BENCHMARK(DeepMultilayer)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
