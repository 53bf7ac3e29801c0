#include "winding/ring_inductance.h"

#include <cmath>

#include "winding/natural_logarithm.h"
#include "winding/vector_clones.h"

double RingSelfInductanceHenry(double radiusM, double wireRadiusM) {
  return kMagneticConstant * radiusM * (NaturalLogarithm(8 * radiusM / wireRadiusM) - 1.75);
}

// With R1 and R2 the least and the greatest distance between the circles,
// Maxwell's formula mu0 sqrt(r1 r2) ((2/k - k) K(k) - (2/k) E(k)), where
// k² = 4 r1 r2 / R2², becomes M = mu0 (R1 + R2) (K(g) - E(g)) in the
// Landen-transformed modulus g = (R2 - R1) / (R2 + R1), with no difference
// of nearly equal terms left for rings far apart. Since R2² - R1² = 4 r1 r2,
// g = 4 r1 r2 / (R1 + R2)² and its complement g' = 2 sqrt(R1 R2) / (R1 + R2),
// neither from a difference either.
double MutualInductanceHenry(double radius1M, double radius2M, double axialDistanceM) {
  const double sumOfRadii = radius1M + radius2M, difference = radius1M - radius2M;
  const double d2 = axialDistanceM * axialDistanceM;
  const double least = std::sqrt(difference * difference + d2);
  const double greatest = std::sqrt(sumOfRadii * sumOfRadii + d2);
  const double distances = least + greatest, inverse = 1 / distances;
  const double g = 4 * radius1M * radius2M * inverse * inverse;
  const double complement = 2 * std::sqrt(least * greatest) * inverse;
  return kMagneticConstant * distances * EllipticKMinusE(g * g, complement);
}

namespace {

WINDING_VECTOR_CLONES RingBlock MutualInductancesOfBlock(const RingBlock& radius1M, const RingBlock& radius2M,
                                                         const RingBlock& axialDistancesM) {
  EllipticBlock parameter, complement, distances;
  for (std::size_t i = 0; i < kEllipticBlock; ++i) {
    const double sumOfRadii = radius1M[i] + radius2M[i], difference = radius1M[i] - radius2M[i];
    const double d2 = axialDistancesM[i] * axialDistancesM[i];
    const double least = std::sqrt(difference * difference + d2);
    const double greatest = std::sqrt(sumOfRadii * sumOfRadii + d2);
    distances[i] = least + greatest;
    const double inverse = 1 / distances[i], g = 4 * radius1M[i] * radius2M[i] * inverse * inverse;
    parameter[i] = g * g;
    complement[i] = 2 * std::sqrt(least * greatest) * inverse;
  }
  const EllipticBlock kMinusE = EllipticKMinusE(parameter, complement);
  RingBlock henry;
  for (std::size_t i = 0; i < kEllipticBlock; ++i) henry[i] = kMagneticConstant * distances[i] * kMinusE[i];
  return henry;
}

}  // namespace

RingBlock MutualInductancesHenry(const RingBlock& radius1M, const RingBlock& radius2M,
                                 const RingBlock& axialDistancesM) {
  return MutualInductancesOfBlock(radius1M, radius2M, axialDistancesM);
}
