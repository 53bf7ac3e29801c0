// The 80-bit extended format as the x87 unit computes it: long double on
// x86-64, each operation rounded by the unit to its 64-bit precision.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 path needs long double to be the 80-bit extended format");

namespace x87_extended {

using Number = long double;

inline constexpr int kBias = 16383;

// The unit's precision to 64 bits and its rounding to nearest, every
// exception masked: what the calculations need, whatever the system set.
void PrepareUnit();

// The bounds of the software format's fast operations change nothing here.
template <bool kInRange>
inline Number Add(Number a, Number b) {
  return a + b;
}
template <bool kInRange>
inline Number Subtract(Number a, Number b) {
  return a - b;
}
template <bool kInRange>
inline Number Multiply(Number a, Number b) {
  return a * b;
}
template <bool kInRange>
inline Number Divide(Number a, Number b) {
  return a / b;
}

// The square root by the unit itself: no library call, no errno to set.
inline Number SquareRoot(Number value) {
  __asm__("fsqrt" : "+t"(value));
  return value;
}

// Rounded to a whole number in the unit's rounding mode (to nearest, ties to
// even), or towards minus infinity for a moment.
inline Number RoundedToNearest(Number value) {
  __asm__("frndint" : "+t"(value));
  return value;
}
inline Number RoundedDown(Number value) {
  std::uint16_t control;
  __asm__("fnstcw %0" : "=m"(control));
  const std::uint16_t down = static_cast<std::uint16_t>((control & ~0x0C00) | 0x0400);
  __asm__("fldcw %1\n\tfrndint\n\tfldcw %2" : "+t"(value) : "m"(down), "m"(control));
  return value;
}

inline bool IsZero(Number a) { return a == 0; }
inline bool IsFinite(Number a) { return std::isfinite(a); }
inline bool IsBelowZero(Number a) { return a < 0; }
inline bool Greater(Number a, Number b) { return a > b; }

inline Number FromFloat(float value) { return value; }
inline Number FromInteger(std::int64_t value) { return static_cast<Number>(value); }

template <bool kNoOverflow, bool kNoTiny>
inline float ToFloat(Number a) {
  return static_cast<float>(a);
}
inline int ToInt(Number whole) { return static_cast<int>(whole); }

// The parts of the format: the value significand x 2^(biasedExponent - 16383 - 63),
// or with the biased exponent 0, significand x 2^(-16382 - 63).
Number FromParts(bool negative, int biasedExponent, std::uint64_t significand);
inline bool Negative(Number a) { return std::signbit(a); }
int BiasedExponent(Number a);
std::uint64_t Significand(Number a);

}  // namespace x87_extended
