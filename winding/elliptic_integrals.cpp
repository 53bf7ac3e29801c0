#include "winding/elliptic_integrals.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "winding/vector_clones.h"

// The arithmetic-geometric mean of a_0 = 1 and b_0 = k' gives K = pi / (2 M)
// and E = K (1 - S), M the mean and S the sum of 2^(n-1) c_n² from n = 0,
// where c_0 = k and c_n is half the difference a_(n-1) - b_(n-1). Each c_n
// comes from c_(n-1)² / (4 a_n), never from that difference itself, so that
// no step subtracts nearly equal numbers; only the squares are kept, c_0²
// being the parameter m itself.
//
// The mean converges quadratically: c_n shrinks as the square of c_(n-1).
// a_n and c_n need no square root, only b_n does; once c_n is below
// 2^-9 a_n, the rest follows without one. a_(n+1) = a_n - c_(n+1) and
// c_(n+1) = c_n² / (4 a_(n+1)) give c_(n+1) = q (1 + q / a_n + ...) with
// q = c_n² / (4 a_n), about 2^-20 a_n: its next term is beyond the last bit.
// c_(n+2), c_(n+1)² / (4 a_n) to 2^-20 of itself, is below 2^-42 a_n, and
// c_(n+3) below 2^-86 a_n. A k' near 0 first takes a step for each halving
// of its exponent's digits, 64 steps at most.

namespace {

constexpr double kEnough = 0x1p-9;
constexpr int kMostSteps = 64;

struct MeanAndSum {
  double mean;
  double sum;
};

// The mean and the sum, from step n's a_n, 1 / a_n, c_n² and the sum up to
// c_n, where c_n is below kEnough a_n; `weight` is 2^n.
MeanAndSum Finish(double a, double inverse, double square, double sum, double weight) {
  const double q = square * inverse / 4;
  const double second = q + q * q * inverse, third = second * second * inverse / 4;
  return {a - second - third, sum + weight * (second * second + 2 * third * third)};
}

MeanAndSum Mean(double modulusSquared, double complementaryModulus) {
  double a = 1, b = complementaryModulus;
  double square = modulusSquared, sum = modulusSquared / 2;
  double weight = 1;
  for (int n = 1; n < kMostSteps; ++n) {
    const double next = (a + b) / 2, inverse = 1 / next;
    square = square * square * inverse * inverse / 16;
    sum += weight * square;
    weight *= 2;
    if (square <= kEnough * kEnough * next * next) return Finish(next, inverse, square, sum, weight);
    b = std::sqrt(a * b);
    a = next;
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

namespace {

// The same steps for every parameter of the block, until the last of them
// has converged: a step more changes nothing for one that already has, its
// c only smaller when it finishes.
WINDING_VECTOR_CLONES EllipticBlock KMinusEOfBlock(const EllipticBlock& modulusSquared,
                                                   const EllipticBlock& complementaryModulus) {
  constexpr std::size_t kSize = kEllipticBlock;
  EllipticBlock a, b = complementaryModulus, square = modulusSquared, sum, next, inverse;
  for (std::size_t i = 0; i < kSize; ++i) {
    a[i] = 1;
    sum[i] = modulusSquared[i] / 2;
  }
  double weight = 1;
  for (int n = 1; n < kMostSteps; ++n) {
    EllipticBlock left;
    for (std::size_t i = 0; i < kSize; ++i) {
      next[i] = (a[i] + b[i]) / 2;
      inverse[i] = 1 / next[i];
      square[i] = square[i] * square[i] * inverse[i] * inverse[i] / 16;
      sum[i] += weight * square[i];
      left[i] = square[i] - kEnough * kEnough * next[i] * next[i];
    }
    weight *= 2;
    double most = left[0];
    for (std::size_t i = 1; i < kSize; ++i) most = most > left[i] ? most : left[i];
    if (most <= 0) break;
    for (std::size_t i = 0; i < kSize; ++i) {
      b[i] = std::sqrt(a[i] * b[i]);
      a[i] = next[i];
    }
  }
  EllipticBlock difference;
  for (std::size_t i = 0; i < kSize; ++i) {
    const MeanAndSum m = Finish(next[i], inverse[i], square[i], sum[i], weight);
    difference[i] = std::numbers::pi / (2 * m.mean) * m.sum;
  }
  return difference;
}

}  // namespace

EllipticBlock EllipticKMinusE(const EllipticBlock& modulusSquared,
                              const EllipticBlock& complementaryModulus) {
  return KMinusEOfBlock(modulusSquared, complementaryModulus);
}
