// Every finite float written as a decimal, read back by ScanNumberItem and
// compared with the nearest double (the C library's strtod, which rounds
// exactly) rounded to single precision. Texts with 9 significant digits
// (which name every float) and with 7 (as the program prints them). Too long
// for the test suite: run it by hand, with the number of threads as argument.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "console/number_entry.h"
#include "console/run_time_error.h"

namespace {

bool Agrees(const char* text) {
  const double nearest = std::strtod(text, nullptr);
  const bool overflow = std::fabs(nearest) >= 0x1.ffffffp127;
  const float expected = nearest == 0 ? 0.0f : static_cast<float>(nearest);
  try {
    const NumberItem item = ScanNumberItem(text, 0);
    return !overflow && std::bit_cast<std::uint32_t>(item.value) == std::bit_cast<std::uint32_t>(expected);
  } catch (const RunTimeError& error) {
    return overflow && error.number == 6;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 4;
  std::vector<std::thread> workers;
  std::vector<std::uint64_t> failures(threads, 0);
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([t, threads, &failures] {
      for (std::uint64_t bits = t; bits <= 0xFFFFFFFFu; bits += threads) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        for (const char* format : {"%.8E", "%.6E"}) {
          char text[32];
          std::snprintf(text, sizeof text, format, static_cast<double>(value));
          if (!Agrees(text)) {
            if (failures[t]++ < 10) std::printf("differs: %s\n", text);
          }
        }
      }
    });
  }
  std::uint64_t total = 0;
  for (unsigned t = 0; t < threads; ++t) {
    workers[t].join();
    total += failures[t];
  }
  std::printf("%llu texts differ\n", static_cast<unsigned long long>(total));
  return total == 0 ? 0 : 1;
}
