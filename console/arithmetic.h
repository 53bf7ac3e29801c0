// The arithmetic of the calculations: single-precision stored values and
// 80-bit extended intermediates, every operation rounded on its own, and the
// faults that raise run-time errors.
#pragma once

#include <cmath>
#include <limits>

#include "console/run_time_error.h"

// The one place where the program relies on long double being the x87 80-bit
// extended format, with its 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64,
              "intermediate values need the 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<float>::is_iec559, "stored values are IEEE 754 single precision");

// An intermediate value.
struct Extended {
  long double value;
};

namespace arithmetic_detail {

// Operands are always finite, so a result that is not finite is an overflow
// of the extended range.
inline Extended Checked(long double result) {
  if (!std::isfinite(result)) [[unlikely]]
    RaiseError(kOverflow);
  return Extended{result};
}

}  // namespace arithmetic_detail

// A stored value (a member or a constant) as an intermediate, exactly.
inline Extended Load(float stored) { return Extended{static_cast<long double>(stored)}; }

// Each result is rounded to the extended format. Overflow raises error 6.
inline Extended operator+(Extended a, Extended b) { return arithmetic_detail::Checked(a.value + b.value); }
inline Extended operator-(Extended a, Extended b) { return arithmetic_detail::Checked(a.value - b.value); }
inline Extended operator*(Extended a, Extended b) { return arithmetic_detail::Checked(a.value * b.value); }

// Division of a value other than 0 by 0 raises error 11; 0 / 0 raises 6.
inline Extended operator/(Extended a, Extended b) {
  if (b.value == 0) [[unlikely]]
    RaiseError(a.value == 0 ? kOverflow : kDivisionByZero);
  return arithmetic_detail::Checked(a.value / b.value);
}

// The square root; error 5 below 0. The root of -0 is -0.
inline Extended SquareRoot(Extended a) {
  if (a.value < 0) [[unlikely]]
    RaiseError(kIllegalFunctionCall);
  return Extended{std::sqrt(a.value)};
}

// The base raised to any other exponent than 2: 2 to the power (exponent x
// the base-2 logarithm of the base's magnitude).
Extended GeneralPower(Extended base, Extended exponent);

// The base raised to the exponent; for the exponent 2, the only one that the
// calculations use, the exact square rounded to the extended format.
inline Extended Power(Extended base, Extended exponent) {
  if (exponent.value == 2) return base * base;
  return GeneralPower(base, exponent);
}

// The largest whole number not above the value.
inline Extended WholePart(Extended a) { return Extended{std::floor(a.value)}; }

// The value rounded to the nearest whole number, ties to even, as a 16-bit
// slot number; error 6 outside -32768 to 32767.
int SlotNumber(Extended a);

// True only when a is strictly greater than b.
inline bool Greater(Extended a, Extended b) { return a.value > b.value; }

// The value rounded to single precision, for a store or for printing; error 6
// when it rounds beyond the single-precision range.
inline float Store(Extended a) {
  const auto stored = static_cast<float>(a.value);
  if (std::isinf(stored)) [[unlikely]]
    RaiseError(kOverflow);
  return stored;
}
