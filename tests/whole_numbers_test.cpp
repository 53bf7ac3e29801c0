// The program's own whole parts of doubles against the C library's floor.
#include "winding/whole_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// Holds FloorOf to std::floor bit for bit, and IsWholeNumber to a table of expected answers. The
// floor test takes hand-picked edge values first, then random ones from a fixed seed, and sends
// them all through ExpectFloorOf, which treats NaN apart.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Equal bits, so that -0 and +0 differ; any not a number for one (floor
// quiets a signalling one).
void ExpectFloorOf(double x) {
  if (std::isnan(x)) {
    EXPECT_TRUE(std::isnan(FloorOf(x)));
    return;
  }
  EXPECT_EQ(std::bit_cast<std::uint64_t>(FloorOf(x)), std::bit_cast<std::uint64_t>(std::floor(x)))
      << std::hexfloat << x;
}

TEST(WholeNumbers, FloorOfIsTheLibrarysFloor) {
  // From 2^52 on a double has no fraction, so 2^52 - 0.5 is the last value with one. 2^63 and
  // above do not fit a signed 64-bit integer. The smallest subnormals, ±2^-1074, must give 0 and
  // -1.
  for (const double x : {0.0,
                         -0.0,
                         0.5,
                         -0.5,
                         1.0,
                         -1.0,
                         1.5,
                         -1.5,
                         0x1p-1074,
                         -0x1p-1074,
                         0x1.fffffffffffffp-1,
                         -0x1.fffffffffffffp-1,
                         0x1p52 - 0.5,
                         -0x1p52 + 0.5,
                         0x1p52,
                         -0x1p52,
                         0x1p52 + 1,
                         0x1p63,
                         -0x1p63,
                         0x1p64,
                         1e300,
                         -1e300,
                         kInfinity,
                         -kInfinity,
                         std::numeric_limits<double>::quiet_NaN()})
    ExpectFloorOf(x);
  std::mt19937_64 random(20261226);
  for (int i = 0; i < 200000; ++i) {
    // Every bit pattern, and values around the whole numbers that turns have.
    ExpectFloorOf(std::bit_cast<double>(random()));
    // A signed 64-bit integer divided by 2^0 to 2^69: small shifts leave large whole numbers, a
    // shift of 60 gives values within ±8, and those above 63 give fractions below 1.
    ExpectFloorOf(std::ldexp(static_cast<double>(static_cast<std::int64_t>(random())),
                             -static_cast<int>(random() % 70)));
  }
}

TEST(WholeNumbers, IsWholeNumberOnlyForFiniteWholeValues) {
  struct Case {
    double x;
    bool whole;
  };
  // Infinity equals its own floor, so comparing a value with its floor is not enough to refuse it.
  for (const Case c : {Case{0.0, true},
                       {-0.0, true},
                       {7.0, true},
                       {-7.0, true},
                       {7.5, false},
                       {-0.25, false},
                       {0x1p52 - 0.5, false},
                       {0x1p52, true},
                       {3e38, true},
                       {0x1p-1074, false},
                       {kInfinity, false},
                       {-kInfinity, false},
                       {std::numeric_limits<double>::quiet_NaN(), false}})
    EXPECT_EQ(IsWholeNumber(c.x), c.whole) << c.x;
}

}  // namespace
