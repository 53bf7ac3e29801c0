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

namespace {

constexpr int kSessions = 10000;

struct Answers {
  const char* inductance;
  const char* diameter;
  const char* length;
  const char* wire;
};

constexpr Answers kMultilayer[] = {
    {"1000", "2", "3", "0.5"}, {"1000", "2", "3", "0.3"}, {"1000", "3", "2", "0.4"},
    {"20", "1", "2", "0.5"},   {"1", "2", "3", "0.5"},    {"100", "0", "1", "0.5"},
};

constexpr Answers kShortCoil[] = {
    {"100", "2", "1", "0.5"},
    {"1000", "3", "2", "0.4"},
    {"50", "1", "1", "0.3"},
    {"10", "0.5", "1", "0.2"},
};

void AddSession(std::string& script, const char* choice, const Answers& answers) {
  script += choice;
  script += '\n';
  for (const char* answer : {answers.inductance, answers.diameter, answers.length, answers.wire}) {
    script += answer;
    script += '\n';
  }
  script += '\n';  // the key at the continue prompt
}

// kind 0: multilayer coils; 1: short coils; 2: the two in turn.
std::string Script(int kind) {
  std::string script;
  for (int i = 0; i < kSessions; ++i) {
    const bool multilayer = kind == 0 || (kind == 2 && i % 2 == 0);
    if (multilayer) {
      AddSession(script, "2", kMultilayer[static_cast<std::size_t>(i) % std::size(kMultilayer)]);
    } else {
      AddSession(script, "3", kShortCoil[static_cast<std::size_t>(i) % std::size(kShortCoil)]);
    }
  }
  return script + "0\n";
}

void ScriptedSessions(benchmark::State& state) {
  static const std::string scripts[] = {Script(0), Script(1), Script(2)};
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

// Inductance 1E20 on a 1 cm former, 0.1 cm long, with 1 mm wire: 16,777,217
// passes, until the layer count stops at 2 to the power 24; then the main
// menu again, and "0".
void WorstLayerLoop(benchmark::State& state) {
  program_runs::CompareWithFloor(state, RUROVI_BINARY, SESSION_FLOOR, "2\n1E20\n1\n0.1\n1\n0\n");
}
BENCHMARK(WorstLayerLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

}  // namespace

BENCHMARK_MAIN();
