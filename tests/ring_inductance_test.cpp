// The inductances of rings: Maxwell's mutual inductance against Neumann's
// integral taken numerically, against its far and near limits, and a ring's
// own inductance against the mutual inductance at the wire's geometric mean
// distance from itself.
#include "winding/ring_inductance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>

namespace {

// Neumann's formula for two coaxial circles, M = mu0 r1 r2 / 2 times the
// integral over 0..2pi of cos(phi) / distance(phi), by the trapezoid rule,
// which converges geometrically for a smooth periodic integrand.
double NeumannHenry(double r1, double r2, double d) {
  const int steps = 20000;
  double sum = 0;
  for (int i = 0; i < steps; ++i) {
    const double phi = 2 * std::numbers::pi * i / steps;
    sum += std::cos(phi) / std::sqrt(r1 * r1 + r2 * r2 + d * d - 2 * r1 * r2 * std::cos(phi));
  }
  return kMagneticConstant * r1 * r2 / 2 * sum * (2 * std::numbers::pi / steps);
}

TEST(MutualInductance, EqualsNeumannsIntegral) {
  struct Case {
    double r1, r2, d;
  };
  const Case cases[] = {{0.01, 0.01, 0.01},    {0.01, 0.02, 0.005}, {0.05, 0.01, 0.1},
                        {0.01, 0.0105, 0.001}, {0.3, 0.3, 2.0},     {0.01, 0.011, 0}};
  for (const Case& c : cases) {
    const double expected = NeumannHenry(c.r1, c.r2, c.d);
    EXPECT_NEAR(MutualInductanceHenry(c.r1, c.r2, c.d), expected, 1e-12 * expected)
        << c.r1 << " " << c.r2 << " " << c.d;
    EXPECT_EQ(MutualInductanceHenry(c.r1, c.r2, c.d), MutualInductanceHenry(c.r2, c.r1, c.d));
  }
}

// Far apart, the rings are two magnetic dipoles: mu0 pi r1² r2² / (2 d³),
// with a relative correction of about 3/2 (r1² + r2²) / d².
TEST(MutualInductance, FarApartApproachesTheDipoleLimit) {
  for (const double d : {1e2, 1e4, 1e6, 1e9}) {
    const double r1 = 0.01, r2 = 0.03;
    const double dipole = kMagneticConstant * std::numbers::pi * r1 * r1 * r2 * r2 / (2 * d * d * d);
    EXPECT_NEAR(MutualInductanceHenry(r1, r2, d), dipole,
                (1e-13 + 2 * (r1 * r1 + r2 * r2) / (d * d)) * dipole)
        << d;
  }
}

// Two equal rings close together: mu0 r (ln(8r / d) - 2), with a relative
// correction of order (d / r)² ln(r / d).
TEST(MutualInductance, CloseRingsApproachTheNearFieldLimit) {
  const double r = 0.05;
  for (const double d : {1e-7, 1e-9, 1e-12}) {
    const double near = kMagneticConstant * r * (std::log(8 * r / d) - 2);
    EXPECT_NEAR(MutualInductanceHenry(r, r, d), near, 1e-12 * near) << d;
  }
  EXPECT_TRUE(std::isinf(MutualInductanceHenry(r, r, 0)));
}

TEST(MutualInductance, BlockGivesEachPairItsOwn) {
  struct Pair {
    double r1, r2, d;
  };
  constexpr Pair kPairs[] = {{0.01, 0.01, 0.01},    {0.01, 0.02, 0.005}, {0.05, 0.01, 0.1},
                             {0.01, 0.0105, 0.001}, {0.3, 0.3, 2.0},     {0.01, 0.011, 0},
                             {0.05, 0.05, 1e-9},    {0.02, 0.03, 1e6},   {0.004, 0.2, 0.03}};
  // The pairs repeated across the block, no two neighbours alike.
  RingBlock r1, r2, d;
  for (std::size_t i = 0; i < r1.size(); ++i) {
    const Pair& pair = kPairs[i % std::size(kPairs)];
    r1[i] = pair.r1;
    r2[i] = pair.r2;
    d[i] = pair.d;
  }
  const RingBlock block = MutualInductancesHenry(r1, r2, d);
  for (std::size_t i = 0; i < r1.size(); ++i) {
    const double single = MutualInductanceHenry(r1[i], r2[i], d[i]);
    EXPECT_NEAR(block[i], single, 4e-16 * single) << r1[i] << " " << r2[i] << " " << d[i];
  }
}

// A ring of round wire is, for its own inductance, two filaments at the
// wire's geometric mean distance from itself, rho e^(-1/4).
TEST(RingSelfInductance, IsTheMutualInductanceAtTheGeometricMeanDistance) {
  const double r = 0.02, rho = 1e-6;
  const double self = RingSelfInductanceHenry(r, rho);
  EXPECT_NEAR(self, MutualInductanceHenry(r, r, rho * std::exp(-0.25)), 1e-9 * self);
  // 10 cm ring of 2 mm wire: 0.6201 uH.
  EXPECT_NEAR(RingSelfInductanceHenry(0.1, 0.001), 0.6201016e-6, 1e-13);
}

}  // namespace
