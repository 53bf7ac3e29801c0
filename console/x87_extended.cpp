// The x87 unit's control word, and the parts of its values taken apart and
// put together by the unit (fxtract, fscale) rather than read from memory.
#if defined(__x86_64__)
#include "console/x87_extended.h"

namespace x87_extended {

namespace {

// 1 x 2^exponent.
Number PowerOfTwo(int exponent) {
  Number result;
  const Number scale = exponent;
  __asm__("fscale" : "=t"(result) : "0"(Number{1}), "u"(scale));
  return result;
}

// The magnitude as significand x 2^exponent, the significand in [1, 2); the
// magnitude finite and not 0.
struct Extracted {
  Number significand;
  int exponent;
};
Extracted Extract(Number magnitude) {
  Number significand;
  Number exponent;
  __asm__("fxtract" : "=t"(significand), "=u"(exponent) : "0"(magnitude));
  return {significand, static_cast<int>(exponent)};
}

}  // namespace

void PrepareUnit() {
  // Every exception masked, 64-bit precision, rounding to nearest.
  const std::uint16_t control = 0x037F;
  __asm__ volatile("fldcw %0" : : "m"(control));
}

Number FromParts(bool negative, int biasedExponent, std::uint64_t significand) {
  const int exponent = (biasedExponent == 0 ? 1 : biasedExponent) - kBias - 63;
  // Scaled in two steps so that each power of two is in range; the product
  // is exact, denormals included.
  const Number magnitude =
      static_cast<Number>(significand) * PowerOfTwo(exponent / 2) * PowerOfTwo(exponent - exponent / 2);
  return negative ? -magnitude : magnitude;
}

int BiasedExponent(Number a) {
  if (a == 0 || !std::isfinite(a)) return a == 0 ? 0 : 0x7FFF;
  const int biased = Extract(std::fabs(a)).exponent + kBias;
  return biased > 0 ? biased : 0;
}

std::uint64_t Significand(Number a) {
  if (a == 0) return 0;
  if (!std::isfinite(a)) return std::uint64_t{1} << 63;
  const Extracted parts = Extract(std::fabs(a));
  // A denormal's significand holds its bits below the smallest normal's unit.
  const int below = 1 - kBias - parts.exponent;
  const Number scaled = parts.significand * PowerOfTwo(63 - (below > 0 ? below : 0));
  return static_cast<std::uint64_t>(scaled);
}

}  // namespace x87_extended
#endif
