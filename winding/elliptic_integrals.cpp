#include "winding/elliptic_integrals.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

struct MeanAndSum {
  double mean;  // the arithmetic-geometric mean of 1 and k'
  double sum;   // the sum of 2^(n-1) c_n² from n = 0, where c_0 = k
};

// The arithmetic-geometric mean of a_0 = 1 and b_0 = k'. Each c_n, half the
// difference a_(n-1) - b_(n-1), comes from c_(n-1)² / (4 a_n), never from that
// difference itself, so that no step subtracts nearly equal numbers. Then
// K = pi / (2 mean) and E = K (1 - sum).
MeanAndSum Mean(double modulusSquared, double complementaryModulus) {
  double a = 1, b = complementaryModulus;
  double sum = modulusSquared / 2;
  double c = 0, weight = 1;
  // The mean converges quadratically: c_n shrinks as the square of c_(n-1),
  // and a_n lies within c_(n+1) of the limit. Once c_n is below 2^-27 a_n,
  // the rest of the sum and of the mean are below the last bit. A k' near 0
  // first takes a step for each halving of its exponent's digits.
  for (int n = 1; n < 64; ++n) {
    const double next = (a + b) / 2;
    c = (n == 1 ? modulusSquared : c * c) / (4 * next);
    b = std::sqrt(a * b);
    a = next;
    sum += weight * c * c;
    weight *= 2;
    if (std::abs(c) <= 0x1p-27 * a) break;
  }
  return {a, sum};
}

}  // namespace

EllipticIntegrals CompleteEllipticIntegrals(double modulusSquared) {
  if (!(modulusSquared >= 0 && modulusSquared <= 1)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
  }
  if (modulusSquared == 1) return {std::numeric_limits<double>::infinity(), 1};
  const MeanAndSum m = Mean(modulusSquared, std::sqrt(1 - modulusSquared));
  const double k = std::numbers::pi / (2 * m.mean);
  return {k, k * (1 - m.sum)};
}

double EllipticKMinusE(double modulusSquared, double complementaryModulus) {
  if (complementaryModulus == 0) return std::numeric_limits<double>::infinity();
  const MeanAndSum m = Mean(modulusSquared, complementaryModulus);
  return std::numbers::pi / (2 * m.mean) * m.sum;
}
