// The inputs of the whole-program benchmarks: scripted sessions, the worst
// layer loop and a batch of a million rows.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

namespace workloads {

inline constexpr int kSessions = 10000;

struct Answers {
  const char* inductance;
  const char* diameter;
  const char* length;
  const char* wire;
};

inline constexpr Answers kMultilayer[] = {
    {"1000", "2", "3", "0.5"}, {"1000", "2", "3", "0.3"}, {"1000", "3", "2", "0.4"},
    {"20", "1", "2", "0.5"},   {"1", "2", "3", "0.5"},    {"100", "0", "1", "0.5"},
};

inline constexpr Answers kShortCoil[] = {
    {"100", "2", "1", "0.5"},
    {"1000", "3", "2", "0.4"},
    {"50", "1", "1", "0.3"},
    {"10", "0.5", "1", "0.2"},
};

inline void AddSession(std::string& script, const char* choice, const Answers& answers) {
  script += choice;
  script += '\n';
  for (const char* answer : {answers.inductance, answers.diameter, answers.length, answers.wire}) {
    script += answer;
    script += '\n';
  }
  script += '\n';  // the key at the continue prompt
}

// kind 0: multilayer coils; 1: short coils; 2: the two in turn.
inline std::string Script(int kind) {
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

// Inductance 1E20 on a 1 cm former, 0.1 cm long, with 1 mm wire: 16,777,217
// passes, until the layer count stops at 2 to the power 24; then the main
// menu again, and "0".
inline constexpr const char* kWorstLayerLoop = "2\n1E20\n1\n0.1\n1\n0\n";

inline constexpr long kRows = 1000000;

// Rows that give results, of every kind, with the values of real coils.
inline constexpr const char* kRowsCycled[] = {
    "shape1,10,1,,",           "shape1,100,2,,",        "shape2,10,1,,",          "shape2,4.7,0.8,,",
    "shape3,10,1,2,",          "shape3,5,1.5,4,",       "shape3,10,1,3,",         "multilayer,1000,2,3,0.5",
    "multilayer,1000,3,2,0.4", "multilayer,20,1,2,0.5", "multilayer,100,0,1,0.5", "short,100,2,1,0.5",
    "short,100,2,1.24,0.5",    "short,5,1,1,0.5",       "short,1000,3,2,0.4",
};

inline std::string Batch() {
  std::string batch = "kind,inductance,diameter,length,wire\n";
  for (long row = 0; row < kRows; ++row) {
    batch += kRowsCycled[static_cast<std::size_t>(row) % std::size(kRowsCycled)];
    batch += '\n';
  }
  return batch;
}

}  // namespace workloads
