// The program's own natural logarithm against the C library's, in units in
// the last place, over the whole range of doubles.
#include "winding/natural_logarithm.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

// How many doubles lie between a and b, both finite and of one sign.
std::int64_t UnitsApart(double a, double b) {
  const auto x = std::bit_cast<std::int64_t>(a), y = std::bit_cast<std::int64_t>(b);
  return x > y ? x - y : y - x;
}

// The largest distance from the C library's logarithm over the values.
template <class Values>
std::int64_t WorstUnits(Values&& values) {
  std::int64_t worst = 0;
  for (const double x : values) {
    const double mine = NaturalLogarithm(x), theirs = std::log(x);
    const std::int64_t units = theirs == 0 ? (mine == 0 ? 0 : 99) : UnitsApart(mine, theirs);
    if (units > worst) worst = units;
    if (units > 1) {
      ADD_FAILURE() << std::hexfloat << x << ": " << mine << " against " << theirs;
      break;
    }
  }
  return worst;
}

TEST(NaturalLogarithm, WithinOneUnitEverywhere) {
  std::mt19937_64 random(20261226);
  std::vector<double> values;
  // Any positive finite double, denormals included: random bit patterns.
  std::uniform_int_distribution<std::uint64_t> bits(1, 0x7FEFFFFFFFFFFFFFull);
  for (int i = 0; i < 300000; ++i) values.push_back(std::bit_cast<double>(bits(random)));
  // Near 1, where the logarithm is smallest and the exponent adds nothing;
  // near sqrt(2) and sqrt(1/2), where the significand is folded.
  std::uniform_real_distribution<double> near(-1e-3, 1e-3);
  for (const double centre : {1.0, std::sqrt(2.0), std::sqrt(0.5)}) {
    for (int i = 0; i < 100000; ++i) values.push_back(centre * (1 + near(random)));
    double below = centre, above = centre;
    for (int i = 0; i < 1000; ++i) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 4.0);
      values.push_back(below);
      values.push_back(above);
    }
  }
  // The ratios 8R / rho of the rings of real windings.
  std::uniform_real_distribution<double> ratio(8, 1e6);
  for (int i = 0; i < 100000; ++i) values.push_back(ratio(random));
  // Powers of two, exact in the sum of their exponent's two parts.
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  EXPECT_LE(WorstUnits(values), 1);
}

TEST(NaturalLogarithm, SpecialValues) {
  EXPECT_EQ(NaturalLogarithm(1), 0);
  EXPECT_EQ(NaturalLogarithm(0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(NaturalLogarithm(-0.0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(NaturalLogarithm(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(NaturalLogarithm(-1)));
  EXPECT_TRUE(std::isnan(NaturalLogarithm(-std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(NaturalLogarithm(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(NaturalLogarithm(std::numeric_limits<double>::denorm_min()),
            std::log(std::numeric_limits<double>::denorm_min()));
  EXPECT_EQ(NaturalLogarithm(std::numeric_limits<double>::max()),
            std::log(std::numeric_limits<double>::max()));
  EXPECT_EQ(NaturalLogarithm(2), std::numbers::ln2);
}

}  // namespace
