#include "winding/filament_inductance.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// A sum of counts of pairs of turns times their mutual inductance, the
// mutual inductances taken a block at a time, whatever layers the pairs of
// a block join.
struct PairSum {
  RingBlock radius1, radius2, distance, count;
  std::size_t filled = 0;
  RingBlock lanes{};  // the sum so far, lane by lane

  double Henry() const {
    double henry = 0;
    for (const double lane : lanes) henry += lane;
    return henry;
  }

  void Add(double r1, double r2, double d, long long pairs) {
    radius1[filled] = r1;
    radius2[filled] = r2;
    distance[filled] = d;
    count[filled] = static_cast<double>(pairs);
    if (++filled == kEllipticBlock) Flush();
  }

  // The block's unfilled lanes repeat its first pair with no count.
  void Flush() {
    if (filled == 0) return;
    for (std::size_t i = filled; i < kEllipticBlock; ++i) {
      radius1[i] = radius1[0];
      radius2[i] = radius2[0];
      distance[i] = distance[0];
      count[i] = 0;
    }
    const RingBlock mutual = MutualInductancesHenry(radius1, radius2, distance);
    for (std::size_t i = 0; i < kEllipticBlock; ++i) lanes[i] += count[i] * mutual[i];
    filled = 0;
  }
};

// The pairs of turns, one on layer a (na turns) and one on layer b (nb
// turns) of radii ra and rb, counted once a distance: both layers start at
// the same end with the same pitch, so turn i of a and turn j of b are
// |j - i| pitches apart. min(na, nb) pairs lie side by side; for a distance
// of u pitches, u >= 1, min(na, nb - u) pairs have j ahead and
// min(na - u, nb) have i ahead.
void AddBetweenLayers(PairSum& sum, double ra, double rb, long long na, long long nb, double pitchM) {
  sum.Add(ra, rb, 0, std::min(na, nb));
  const long long farthest = std::max(na, nb);
  for (long long u = 1; u < farthest; ++u) {
    const long long pairs = std::max(0LL, std::min(na, nb - u)) + std::max(0LL, std::min(na - u, nb));
    sum.Add(ra, rb, static_cast<double>(u) * pitchM, pairs);
  }
}

// The ordered pairs of distinct turns of one layer of n turns of radius r:
// 2 (n - u) pairs u pitches apart.
void AddWithinLayer(PairSum& sum, double r, long long n, double pitchM) {
  for (long long u = 1; u < n; ++u) sum.Add(r, r, static_cast<double>(u) * pitchM, 2 * (n - u));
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
  double own = 0;
  PairSum within, between;
  for (long long a = 1; a <= plan.layers; ++a) {
    const double ra = radius(a);
    const long long na = turnsOn(a);
    own += static_cast<double>(na) * RingSelfInductanceHenry(ra, wireM / 2);
    AddWithinLayer(within, ra, na, pitchM);
    for (long long b = a + 1; b <= plan.layers; ++b)
      AddBetweenLayers(between, ra, radius(b), na, turnsOn(b), pitchM);
  }
  within.Flush();
  between.Flush();
  return (own + within.Henry() + 2 * between.Henry()) * 1e6;
}
