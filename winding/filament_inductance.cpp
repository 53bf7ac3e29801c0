#include "winding/filament_inductance.h"

#include <algorithm>
#include <limits>

namespace {

// The mutual inductances of every pair of turns, one on layer a (na turns)
// and one on layer b (nb turns) of radii ra and rb, counted once: both
// layers start at the same end with the same pitch, so turn i of a and turn
// j of b are |j - i| pitches apart. For a distance of u pitches, u >= 1,
// min(na, nb - u) pairs have j ahead and min(na - u, nb) have i ahead.
double BetweenLayers(double ra, double rb, long long na, long long nb, double pitchM) {
  double sum = static_cast<double>(std::min(na, nb)) * MutualInductanceHenry(ra, rb, 0);
  const long long farthest = std::max(na, nb);
  for (long long u = 1; u < farthest; ++u) {
    const long long pairs = std::max(0LL, std::min(na, nb - u)) + std::max(0LL, std::min(na - u, nb));
    sum += static_cast<double>(pairs) * MutualInductanceHenry(ra, rb, static_cast<double>(u) * pitchM);
  }
  return sum;
}

// Every ordered pair of distinct turns of one layer of n turns of radius r:
// 2 (n - u) pairs u pitches apart.
double WithinLayer(double r, long long n, double pitchM) {
  double sum = 0;
  for (long long u = 1; u < n; ++u) {
    sum += static_cast<double>(2 * (n - u)) * MutualInductanceHenry(r, r, static_cast<double>(u) * pitchM);
  }
  return sum;
}

}  // namespace

double InductanceMicrohenry(const WindingLayout& layout) {
  if (!(layout.turns >= 1 && layout.turnsPerLayer >= 1 && layout.wireMm > 0 && layout.pitchMm > 0 &&
        layout.formerDiameterMm >= 0)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const LayerPlan plan = PlanOf(layout);
  const double wireM = layout.wireMm / 1000, pitchM = layout.pitchMm / 1000;
  const double formerM = layout.formerDiameterMm / 1000;
  auto radius = [&](long long k) { return (formerM + static_cast<double>(2 * k - 1) * wireM) / 2; };
  auto turnsOn = [&](long long k) { return k == plan.layers ? plan.lastLayerTurns : plan.turnsPerLayer; };
  double henry = 0;
  for (long long a = 1; a <= plan.layers; ++a) {
    const double ra = radius(a);
    const long long na = turnsOn(a);
    double layer =
        static_cast<double>(na) * RingSelfInductanceHenry(ra, wireM / 2) + WithinLayer(ra, na, pitchM);
    for (long long b = a + 1; b <= plan.layers; ++b)
      layer += 2 * BetweenLayers(ra, radius(b), na, turnsOn(b), pitchM);
    henry += layer;
  }
  return henry * 1e6;
}
