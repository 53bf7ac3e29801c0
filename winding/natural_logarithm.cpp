#include "winding/natural_logarithm.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>

// x = m 2^e with m from sqrt(1/2) to sqrt(2), so that f = m - 1 is exact and
// small. With s = f / (2 + f), ln m = ln((1 + s) / (1 - s)) = 2 atanh s =
// 2s + s R, R = sum over k >= 1 of 2 s^2k / (2k + 1); and 2s = f - s f, so
// ln m = f - s (f - R): f exact, the rest a correction below a fifth of it.
// s is at most 0.1716, s² at most 0.0295: ten terms of R reach below the
// last bit; an eleventh is kept. e ln 2 is added in two parts, the first with
// its last 21 bits 0, so that its product with any exponent is exact.

namespace {

constexpr double kLn2High = 0x1.62e42fee00000p-1;
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
constexpr double kRootTwo = 0x1.6a09e667f3bcdp+0;
// 2 / (2k + 1) for k = 1 to 11.
constexpr double kSeries[] = {2.0 / 3,  2.0 / 5,  2.0 / 7,  2.0 / 9,  2.0 / 11, 2.0 / 13,
                              2.0 / 15, 2.0 / 17, 2.0 / 19, 2.0 / 21, 2.0 / 23};
constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kExponentOfOne = std::uint64_t{1023} << 52;

}  // namespace

double NaturalLogarithm(double x) {
  if (!(x > 0))
    return x == 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  if (x == std::numeric_limits<double>::infinity()) return x;
  int exponent = 0;
  if (x < std::numeric_limits<double>::min()) {  // a denormal, made normal
    x *= 0x1p54;
    exponent = -54;
  }
  const auto bits = std::bit_cast<std::uint64_t>(x);
  exponent += static_cast<int>(bits >> 52) - 1023;
  double m = std::bit_cast<double>((bits & kFractionBits) | kExponentOfOne);
  if (m > kRootTwo) {
    m /= 2;
    ++exponent;
  }
  const double f = m - 1;
  const double s = f / (2 + f);
  const double z = s * s;
  double series = 0;
  for (auto term = std::rbegin(kSeries); term != std::rend(kSeries); ++term) series = (series + *term) * z;
  const double logOfM = f - s * (f - series);
  const double e = exponent;
  return e * kLn2High + (logOfM + e * kLn2Low);
}
