// Scripted sessions: the whole program on redirected streams, 10,000
// calculations in one run, against a C program that writes the same bytes
// (answers read by fgets and strtof, the same long-double formulas and float
// stores, printf, no fault tests); and the worst layer loop, which runs until
// the winding stops growing in single precision, against the same program.
// The two programs run in turn; the counters give the median of each and
// their ratio.
#include <benchmark/benchmark.h>

#include <string>

#include "program_runs.h"
#include "workloads.h"

namespace {

void ScriptedSessions(benchmark::State& state) {
  static const std::string scripts[] = {workloads::Script(0), workloads::Script(1), workloads::Script(2)};
  program_runs::CompareWithFloor(state, RUROVI_BINARY, SESSION_FLOOR,
                                 scripts[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(ScriptedSessions)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(41);

// The worst layer loop: 16,777,217 passes, then the main menu and "0".
void WorstLayerLoop(benchmark::State& state) {
  program_runs::CompareWithFloor(state, RUROVI_BINARY, SESSION_FLOOR, workloads::kWorstLayerLoop);
}
BENCHMARK(WorstLayerLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

}  // namespace

BENCHMARK_MAIN();
