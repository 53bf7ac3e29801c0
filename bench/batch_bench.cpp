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

namespace {

constexpr long kRows = 1000000;

// Rows that give results, of every kind, with the values of real coils.
constexpr const char* kRowsCycled[] = {
    "shape1,10,1,,",           "shape1,100,2,,",        "shape2,10,1,,",          "shape2,4.7,0.8,,",
    "shape3,10,1,2,",          "shape3,5,1.5,4,",       "shape3,10,1,3,",         "multilayer,1000,2,3,0.5",
    "multilayer,1000,3,2,0.4", "multilayer,20,1,2,0.5", "multilayer,100,0,1,0.5", "short,100,2,1,0.5",
    "short,100,2,1.24,0.5",    "short,5,1,1,0.5",       "short,1000,3,2,0.4",
};

std::string Batch() {
  std::string batch = "kind,inductance,diameter,length,wire\n";
  for (long row = 0; row < kRows; ++row) {
    batch += kRowsCycled[static_cast<std::size_t>(row) % std::size(kRowsCycled)];
    batch += '\n';
  }
  return batch;
}

void MillionRowBatch(benchmark::State& state) {
  static const std::string batch = Batch();
  program_runs::CompareWithFloor(state, RUROVI_BINARY, BATCH_FLOOR, batch, {"calc", "--batch", "-"});
}
BENCHMARK(MillionRowBatch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

}  // namespace

BENCHMARK_MAIN();
