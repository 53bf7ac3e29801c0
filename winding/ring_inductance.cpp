#include "winding/ring_inductance.h"

#include <cmath>

#include "winding/elliptic_integrals.h"

double RingSelfInductanceHenry(double radiusM, double wireRadiusM) {
  return kMagneticConstant * radiusM * (std::log(8 * radiusM / wireRadiusM) - 1.75);
}

// With R1 and R2 the least and the greatest distance between the circles,
// Maxwell's formula in the modulus k of the two circles is
// M = mu0 (R1 + R2) (K(g) - E(g)) in the Landen-transformed modulus
// g = (R2 - R1) / (R2 + R1). Since R2² - R1² = 4 r1 r2, g = 4 r1 r2 / (R1 + R2)²
// and its complement g' = 2 sqrt(R1 R2) / (R1 + R2), neither from a difference.
double MutualInductanceHenry(double radius1M, double radius2M, double axialDistanceM) {
  const double sumOfRadii = radius1M + radius2M, difference = radius1M - radius2M;
  const double d2 = axialDistanceM * axialDistanceM;
  const double least = std::sqrt(difference * difference + d2);
  const double greatest = std::sqrt(sumOfRadii * sumOfRadii + d2);
  const double distances = least + greatest;
  const double g = 4 * radius1M * radius2M / distances / distances;
  const double complement = 2 * std::sqrt(least * greatest) / distances;
  return kMagneticConstant * distances * EllipticKMinusE(g * g, complement);
}
