// Speed of the number text and the number entry, beside the standard
// library's conversions of the same floats and texts.
//
// Argument 0: values such as the calculator prints (log-uniform from 1E-3 to
// 1E+5); argument 1: any finite float, from random bit patterns.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/number_entry.h"
#include "console/number_format.h"

namespace {

// Times each converter over the same 4096 floats or their texts, so the results can be compared
// directly. The benchmark argument reaches `Sample` through `state.range(0)`, and `Texts` builds
// on `Sample`. `RunFormat` and `RunScan` prepare the data before the timed loop and take the
// converter as a lambda, so the loops differ in nothing else.
constexpr std::size_t kSampleSize = 4096;

// The fixed seed gives every benchmark the same values for the same `kind`.
std::vector<float> Sample(std::int64_t kind) {
  std::mt19937 random(12345u);
  std::vector<float> values;
  values.reserve(kSampleSize);
  std::uniform_real_distribution<double> decades(-3.0, 5.0);
  while (values.size() < kSampleSize) {
    // Uniform exponents give each decade an equal share; drawing the values themselves uniformly
    // would leave hardly any small ones.
    if (kind == 0) {
      values.push_back(static_cast<float>(std::pow(10.0, decades(random))));
      continue;
    }
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Random bits can form infinities and NaNs; these are dropped and the loop draws again until
    // the sample is full.
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

// The texts to read: each float written with 7 significant digits, a form
// that every reader here accepts.
std::vector<std::string> Texts(std::int64_t kind) {
  std::vector<std::string> texts;
  for (const float value : Sample(kind)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    texts.emplace_back(text);
  }
  return texts;
}

// A template rather than a function pointer, so the compiler can inline the lambda and add no call
// cost of its own.
template <typename Convert>
void RunFormat(benchmark::State& state, Convert convert) {
  const std::vector<float> values = Sample(state.range(0));
  char text[64];
  for (auto _ : state) {
    for (const float value : values) {
      benchmark::DoNotOptimize(convert(value, text));
      // Makes the compiler treat the characters in `text` as read, so it cannot discard the
      // writes.
      benchmark::ClobberMemory();
    }
  }
  // Reports a rate per number, not per pass over the sample.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

template <typename Read>
void RunScan(benchmark::State& state, Read read) {
  const std::vector<std::string> texts = Texts(state.range(0));
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(read(text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BM_FormatNumber(benchmark::State& state) {
  RunFormat(state, [](float value, char* text) { return FormatNumber(value, text); });
}

// Writes the fewest digits that read back to the same float, so its text may differ from the
// 7-digit forms.
void BM_ToCharsShortest(benchmark::State& state) {
  RunFormat(state, [](float value, char* text) { return std::to_chars(text, text + 64, value).ptr; });
}

void BM_ToCharsGeneral7(benchmark::State& state) {
  RunFormat(state, [](float value, char* text) {
    return std::to_chars(text, text + 64, value, std::chars_format::general, 7).ptr;
  });
}

void BM_SnprintfG7(benchmark::State& state) {
  RunFormat(state, [](float value, char* text) {
    return std::snprintf(text, 64, "%.7G", static_cast<double>(value));
  });
}

void BM_ScanNumberItem(benchmark::State& state) {
  RunScan(state, [](const std::string& text) { return ScanNumberItem(text, 0).value; });
}

// Takes the end from the text's length, whereas `strtof` looks for the terminator.
void BM_FromCharsFloat(benchmark::State& state) {
  RunScan(state, [](const std::string& text) {
    float value = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  });
}

void BM_Strtof(benchmark::State& state) {
  RunScan(state, [](const std::string& text) { return std::strtof(text.c_str(), nullptr); });
}

BENCHMARK(BM_FormatNumber)->Arg(0)->Arg(1);
BENCHMARK(BM_ToCharsShortest)->Arg(0)->Arg(1);
BENCHMARK(BM_ToCharsGeneral7)->Arg(0)->Arg(1);
BENCHMARK(BM_SnprintfG7)->Arg(0)->Arg(1);
BENCHMARK(BM_ScanNumberItem)->Arg(0)->Arg(1);
BENCHMARK(BM_FromCharsFloat)->Arg(0)->Arg(1);
BENCHMARK(BM_Strtof)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
