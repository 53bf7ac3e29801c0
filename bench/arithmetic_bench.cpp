// The program with the extended arithmetic computed in software against the
// same program on the x87 unit, both built from these sources: the scripted
// sessions, the worst layer loop and the batch of a million rows. The two
// run in turn on the same input, after a check that both write the same
// bytes; the counters give the median of each (the x87 program's as
// floor_ms) and their ratio, software over x87.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "program_runs.h"
#include "workloads.h"

namespace {

void ScriptedSessions(benchmark::State& state) {
  static const std::string scripts[] = {workloads::Script(0), workloads::Script(1), workloads::Script(2)};
  program_runs::CompareWithFloor(state, RUROVI_PORTABLE_BINARY, RUROVI_BINARY,
                                 scripts[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(ScriptedSessions)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(21);

void WorstLayerLoop(benchmark::State& state) {
  program_runs::CompareWithFloor(state, RUROVI_PORTABLE_BINARY, RUROVI_BINARY, workloads::kWorstLayerLoop);
}
BENCHMARK(WorstLayerLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

void MillionRowBatch(benchmark::State& state) {
  static const std::string batch = workloads::Batch();
  program_runs::CompareWithFloor(state, RUROVI_PORTABLE_BINARY, RUROVI_BINARY, batch,
                                 {"calc", "--batch", "-"});
}
BENCHMARK(MillionRowBatch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

}  // namespace

BENCHMARK_MAIN();
