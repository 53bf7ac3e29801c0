// rurovi calc --batch on a million rows of every kind, through pipes,
// against a C program that reads the same csv with fgets and strtof,
// computes the same long-double formulas with the same float stores and
// writes the same csv lines with printf (no fault tests), its output checked
// byte for byte first. The two run in turn; the counters give the median of
// each, their ratio, and the peak memory of each and its ratio.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "program_runs.h"
#include "workloads.h"

namespace {

void MillionRowBatch(benchmark::State& state) {
  static const std::string batch = workloads::Batch();
  program_runs::CompareWithFloor(state, RUROVI_BINARY, BATCH_FLOOR, batch, {"calc", "--batch", "-"});
}
BENCHMARK(MillionRowBatch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

}  // namespace

BENCHMARK_MAIN();
