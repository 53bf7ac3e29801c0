// The arithmetic of the calculations: single-precision stored values and
// 80-bit extended intermediates, every operation rounded on its own, and the
// faults that raise run-time errors.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "console/extended_number.h"
#include "console/run_time_error.h"

static_assert(std::numeric_limits<float>::is_iec559, "stored values are IEEE 754 single precision");

// The operations below always inlined: a loop of the calculations is made of
// a dozen of them, each a few instructions once its operands' constants and
// bounds are known, and a call would cost more than most of them.
#if defined(__GNUC__)
#define ARITHMETIC_INLINE [[gnu::always_inline]] inline
#else
#define ARITHMETIC_INLINE inline
#endif

// Sets up what the chosen format needs before the first calculation.
inline void PrepareArithmetic() { extended::PrepareUnit(); }

// An intermediate value.
struct Extended {
  ExtendedNumber value;
};

namespace arithmetic_detail {

// Operands are always finite, so a result that is not finite is an overflow
// of the extended range.
ARITHMETIC_INLINE Extended Checked(ExtendedNumber result) {
  if (!extended::IsFinite(result)) [[unlikely]]
    RaiseError(kOverflow);
  return Extended{result};
}

}  // namespace arithmetic_detail

// An intermediate whose magnitude is known at compile time: 0, or from
// 2^Low to 2^High. Such values come from stored values through a few
// operations, and the bounds show that none of those operations can leave the
// extended range or underflow: their results need no test. Division still
// tests its divisor, the square root its operand, a store its result. An
// operation whose bounds would come near the ends of the range gives a
// checked Extended instead.
template <int High, int Low>
struct Bounded {
  ExtendedNumber value;
  operator Extended() const { return Extended{value}; }
};

namespace arithmetic_detail {

// Well inside the extended range (2^-16382 to 2^16384), the 64-bit
// significand's cancellation and a rounding up included.
inline constexpr int kSafeHigh = 16000;
inline constexpr int kSafeLow = -16000;

// Whether bounds are safe: the fast operations of the software format then apply.
template <int High, int Low>
inline constexpr bool kInRange = High <= kSafeHigh&& Low >= kSafeLow;

template <int High, int Low>
using BoundedOrChecked = std::conditional_t<kInRange<High, Low>, Bounded<High, Low>, Extended>;

template <class Result>
ARITHMETIC_INLINE Result Make(ExtendedNumber value) {
  if constexpr (std::is_same_v<Result, Extended>) {
    return Checked(value);
  } else {
    return Result{value};
  }
}

constexpr int Max(int a, int b) { return a > b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }

}  // namespace arithmetic_detail

// A stored value (a member or a constant) as an intermediate, exactly: 0, or
// from 2^-149 (the smallest denormal) to 2^128.
using LoadedValue = Bounded<128, -149>;
ARITHMETIC_INLINE LoadedValue Load(float stored) { return LoadedValue{extended::FromFloat(stored)}; }

// A sum or difference is at most twice the larger operand; when it is not 0,
// it is at least the unit of the last place of the smaller one.
template <int H1, int L1, int H2, int L2>
ARITHMETIC_INLINE auto operator+(Bounded<H1, L1> a, Bounded<H2, L2> b) {
  using namespace arithmetic_detail;
  return Make<BoundedOrChecked<Max(H1, H2) + 1, Min(L1, L2) - 63>>(
      extended::Add<kInRange<Max(H1, H2) + 1, Min(L1, L2) - 63>>(a.value, b.value));
}
template <int H1, int L1, int H2, int L2>
ARITHMETIC_INLINE auto operator-(Bounded<H1, L1> a, Bounded<H2, L2> b) {
  using namespace arithmetic_detail;
  return Make<BoundedOrChecked<Max(H1, H2) + 1, Min(L1, L2) - 63>>(
      extended::Subtract<kInRange<Max(H1, H2) + 1, Min(L1, L2) - 63>>(a.value, b.value));
}
template <int H1, int L1, int H2, int L2>
ARITHMETIC_INLINE auto operator*(Bounded<H1, L1> a, Bounded<H2, L2> b) {
  using namespace arithmetic_detail;
  return Make<BoundedOrChecked<H1 + H2, L1 + L2>>(
      extended::Multiply<kInRange<H1 + H2, L1 + L2>>(a.value, b.value));
}
// As for Extended: a divisor of 0 raises error 11, or 6 for 0 / 0.
template <int H1, int L1, int H2, int L2>
ARITHMETIC_INLINE auto operator/(Bounded<H1, L1> a, Bounded<H2, L2> b) {
  using namespace arithmetic_detail;
  if (extended::IsZero(b.value)) [[unlikely]]
    RaiseError(extended::IsZero(a.value) ? kOverflow : kDivisionByZero);
  return Make<BoundedOrChecked<H1 - L2, L1 - H2>>(
      extended::Divide<kInRange<H1 - L2, L1 - H2>>(a.value, b.value));
}

// Each result is rounded to the extended format. Overflow raises error 6.
ARITHMETIC_INLINE Extended operator+(Extended a, Extended b) {
  return arithmetic_detail::Checked(extended::Add<false>(a.value, b.value));
}
ARITHMETIC_INLINE Extended operator-(Extended a, Extended b) {
  return arithmetic_detail::Checked(extended::Subtract<false>(a.value, b.value));
}
ARITHMETIC_INLINE Extended operator*(Extended a, Extended b) {
  return arithmetic_detail::Checked(extended::Multiply<false>(a.value, b.value));
}

// Division of a value other than 0 by 0 raises error 11; 0 / 0 raises 6.
ARITHMETIC_INLINE Extended operator/(Extended a, Extended b) {
  if (extended::IsZero(b.value)) [[unlikely]]
    RaiseError(extended::IsZero(a.value) ? kOverflow : kDivisionByZero);
  return arithmetic_detail::Checked(extended::Divide<false>(a.value, b.value));
}

// The square root, correctly rounded; error 5 below 0. The root of -0 is -0.
ARITHMETIC_INLINE Extended SquareRoot(Extended a) {
  if (extended::IsBelowZero(a.value)) [[unlikely]]
    RaiseError(kIllegalFunctionCall);
  return Extended{extended::SquareRoot(a.value)};
}
template <int High, int Low>
ARITHMETIC_INLINE Bounded<(High + 1) / 2, (Low - 1) / 2> SquareRoot(Bounded<High, Low> a) {
  return {SquareRoot(Extended{a.value}).value};
}

// The power with the exponent 2, the only power of the calculations: the
// exact square rounded to the extended format.
inline Extended Square(Extended base) { return base * base; }
template <int High, int Low>
ARITHMETIC_INLINE auto Square(Bounded<High, Low> base) {
  return base * base;
}

// The largest whole number not above the value.
inline Extended WholePart(Extended a) { return Extended{extended::RoundedDown(a.value)}; }

// The value rounded to the nearest whole number, ties to even, as a 16-bit
// slot number; error 6 outside -32768 to 32767.
int SlotNumber(Extended a);

// True only when a is strictly greater than b.
ARITHMETIC_INLINE bool Greater(Extended a, Extended b) { return extended::Greater(a.value, b.value); }

// The value rounded to single precision, for a store or for printing; error 6
// when it rounds beyond the single-precision range.
ARITHMETIC_INLINE float Store(Extended a) {
  const float stored = extended::ToFloat<false, false>(a.value);
  // An infinity, tested on the stored bits.
  if ((std::bit_cast<std::uint32_t>(stored) & 0x7FFFFFFFu) == 0x7F800000u) [[unlikely]]
    RaiseError(kOverflow);
  return stored;
}
// A value at most 2^127 always rounds into the single-precision range.
template <int High, int Low>
ARITHMETIC_INLINE float Store(Bounded<High, Low> a) {
  if constexpr (High <= 127) {
    return extended::ToFloat<true, (Low >= -126)>(a.value);
  } else {
    return Store(Extended{a.value});
  }
}

// The double nearest to digits x 10^power (digits below 2^63), formed in
// extended precision: digits times one or two powers of ten, each rounded
// once, so within 3 units of the last extended place. False, with `value`
// unset, when that leaves the rounding to double in doubt (the extended value
// lies within 8 units of a midpoint between two doubles) or when the result
// is not a normal double; the caller then rounds the exact decimal instead.
bool NearestDouble(std::uint64_t digits, int power, double& value);
