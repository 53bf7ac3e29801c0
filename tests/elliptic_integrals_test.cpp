// The complete elliptic integrals against their tabulated values, Legendre's
// relation between a modulus and its complement, and K - E for small moduli,
// where a difference of K and E would keep no digit.
#include "winding/elliptic_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

TEST(EllipticIntegrals, MatchTheTabulatedValues) {
  struct Case {
    double m, k, e;
  };
  const Case cases[] = {
      {0, kHalfPi, kHalfPi},
      {0.5, 1.8540746773013719, 1.3506438810476755},
      {0.9, 2.5780921133481733, 1.1047747327040733},
  };
  for (const Case& c : cases) {
    const EllipticIntegrals got = CompleteEllipticIntegrals(c.m);
    EXPECT_NEAR(got.k, c.k, 4e-16 * c.k) << "m = " << c.m;
    EXPECT_NEAR(got.e, c.e, 4e-16 * c.e) << "m = " << c.m;
  }
}

// E K' + E' K - K K' = pi / 2, K' and E' those of the complementary parameter.
TEST(EllipticIntegrals, KeepLegendresRelation) {
  for (const double m : {1e-9, 0.01, 0.2, 0.5, 0.7, 0.99, 0.999999}) {
    const EllipticIntegrals i = CompleteEllipticIntegrals(m), c = CompleteEllipticIntegrals(1 - m);
    EXPECT_NEAR(i.e * c.k + c.e * i.k - i.k * c.k, kHalfPi, 2e-14) << "m = " << m;
  }
}

TEST(EllipticIntegrals, EndsOfTheRange) {
  const EllipticIntegrals one = CompleteEllipticIntegrals(1);
  EXPECT_TRUE(std::isinf(one.k));
  EXPECT_EQ(one.e, 1);
  // Towards m = 1, K grows as ln(4 / k') while E falls to 1.
  const double kc = 1e-150;
  EXPECT_NEAR(EllipticKMinusE(1, kc), std::log(4 / kc) - 1, 1e-13);
  for (const double outside : {-0.1, 1.1, std::nan("")}) {
    EXPECT_TRUE(std::isnan(CompleteEllipticIntegrals(outside).k)) << outside;
    EXPECT_TRUE(std::isnan(CompleteEllipticIntegrals(outside).e)) << outside;
  }
}

// K - E = (pi / 4) m (1 + 3m/8 + 15m²/64 + 175m³/1024 + ...).
TEST(EllipticIntegrals, DifferenceKeepsItsDigitsForSmallModuli) {
  for (const double m : {1e-4, 1e-8, 1e-16, 1e-30, 1e-200}) {
    const double series =
        std::numbers::pi / 4 * m * (1 + 3 * m / 8 + 15 * m * m / 64 + 175 * m * m * m / 1024);
    EXPECT_NEAR(EllipticKMinusE(m, std::sqrt(1 - m)), series, 1e-15 * series) << "m = " << m;
  }
  const EllipticIntegrals moderate = CompleteEllipticIntegrals(0.9);
  EXPECT_NEAR(EllipticKMinusE(0.9, std::sqrt(0.1)), moderate.k - moderate.e, 1e-15);
  EXPECT_TRUE(std::isinf(EllipticKMinusE(1, 0)));
}

// A block takes as many steps as its slowest parameter needs; the others,
// long converged, still give their own value.
TEST(EllipticIntegrals, BlockGivesEachParameterItsOwnDifference) {
  // The parameters repeated across the block, each lane converging at its own pace.
  constexpr double kParameters[] = {1e-300, 1e-12, 0.01, 0.3, 0.5, 0.9, 0.999999, 1 - 1e-14, 0.7};
  EllipticBlock m, kc;
  for (std::size_t i = 0; i < kEllipticBlock; ++i) {
    m[i] = kParameters[i % std::size(kParameters)];
    kc[i] = std::sqrt(1 - m[i]);
  }
  const EllipticBlock block = EllipticKMinusE(m, kc);
  for (std::size_t i = 0; i < kEllipticBlock; ++i) {
    const double single = EllipticKMinusE(m[i], kc[i]);
    EXPECT_NEAR(block[i], single, 4e-16 * single) << "m = " << m[i];
  }
}

}  // namespace
