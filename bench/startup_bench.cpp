// Start-up: from exec to the end, the main menu written and "0" read from a
// pipe, against a program linked the same way that reads the answer and
// writes the same bytes with one write. The two run in turn; the counters
// give the median of each, their ratio and the peak memory of each.
#include <benchmark/benchmark.h>

#include "program_runs.h"

namespace {

void StartUpToTheEnd(benchmark::State& state) {
  program_runs::CompareWithFloor(state, RUROVI_BINARY, STARTUP_FLOOR, "0\n");
}
BENCHMARK(StartUpToTheEnd)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1001);

}  // namespace

BENCHMARK_MAIN();
