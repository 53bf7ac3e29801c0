// The time of the calculations: a typical one of each kind, and the worst
// layer loop, which runs until the build-up stops growing in single precision.
#include <benchmark/benchmark.h>

#include "coils/calculations.h"
#include "console/run_time_error.h"

namespace {

CalcState Inputs(float inductance, float diameter, float length, float wire) {
  CalcState s;
  s.inductance = inductance;
  s.formerDiameter = diameter;
  s.coilLength = length;
  s.wireDiameter = wire;
  return s;
}

void TypicalMultilayer(benchmark::State& state) {
  for (auto _ : state) {
    CalcState s = Inputs(1000, 2, 3, 0.5f);
    ComputeMultilayer(s);
    benchmark::DoNotOptimize(s.totalTurns);
  }
}
BENCHMARK(TypicalMultilayer);

void TypicalShortCoil(benchmark::State& state) {
  for (auto _ : state) {
    CalcState s = Inputs(100, 2, 1, 0.5f);
    ComputeShortCoil(s);
    benchmark::DoNotOptimize(s.totalTurns);
  }
}
BENCHMARK(TypicalShortCoil);

void TypicalChosenLength(benchmark::State& state) {
  for (auto _ : state) {
    CalcState s = Inputs(10, 1, 3, 0);
    LoadNagaokaTable(s);
    ComputeChosenLength(s);
    benchmark::DoNotOptimize(s.totalTurns);
  }
}
BENCHMARK(TypicalChosenLength);

// Inductance 1E20 on a 1 cm former, 0.1 cm long, with 1 mm wire: the layer
// count reaches 2 to the power 24 before the loop guard returns to the menu.
void WorstLayerLoop(benchmark::State& state) {
  for (auto _ : state) {
    CalcState s = Inputs(1e20f, 1, 0.1f, 1);
    try {
      ComputeMultilayer(s);
    } catch (const RunTimeError& error) {
      benchmark::DoNotOptimize(error.number);
    }
  }
}
BENCHMARK(WorstLayerLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
