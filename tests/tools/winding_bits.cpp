// Prints the filament sums of a few windings and a block of mutual
// inductances as hexadecimal floating point, every bit shown, so that runs on
// processors of different vector widths can be compared.
#include <cstddef>
#include <cstdio>

#include "winding/filament_inductance.h"
#include "winding/ring_inductance.h"
#include "winding/winding_layout.h"

int main() {
  // former mm, wire mm, turns, turns a layer, pitch mm
  const WindingLayout layouts[] = {
      {30, 1, 10, 10, 1},      {20, 0.3, 3000, 100, 0.3}, {10, 0.2, 401, 50, 0.2},   {5, 0.1, 2000, 10, 0.1},
      {8, 0.25, 77, 20, 0.25}, {10, 0.1, 1000, 10, 0.1},  {2, 0.05, 333, 333, 0.07}, {100, 2, 45, 7, 2.1}};
  for (const WindingLayout& layout : layouts) std::printf("%a\n", InductanceMicrohenry(layout));
  RingBlock r1, r2, d;
  for (std::size_t i = 0; i < r1.size(); ++i) {
    const double x = static_cast<double>(i);
    r1[i] = 0.001 + 0.0007 * x;
    r2[i] = 0.3 / (1 + x);
    d[i] = x * x * 1e-4;
  }
  for (const double henry : MutualInductancesHenry(r1, r2, d)) std::printf("%a\n", henry);
  return 0;
}
