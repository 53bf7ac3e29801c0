// The 80-bit extended format computed in software, bit for bit as the x87
// unit computes it with 64-bit precision and rounding to nearest, ties to
// even: a sign, a 15-bit biased exponent and a 64-bit significand with its
// leading bit explicit. Overflow gives an infinity and underflow denormals,
// as the unit does with its exceptions masked.
//
// The operations with the parameter kInRange set are those whose operands
// and result are known to be 0 or normal and far from the ends of the range:
// they skip every test for denormals, overflow and underflow.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// The operations of the loops, always inlined: a loop of the calculations
// is made of a dozen of them, and a call each would cost as much as the
// operation.
#if defined(__GNUC__)
#define SOFT_EXTENDED_INLINE [[gnu::always_inline]] inline
#else
#define SOFT_EXTENDED_INLINE inline
#endif

namespace soft_extended {

__extension__ typedef unsigned __int128 Wide;
__extension__ typedef __int128 SignedWide;

struct Number {
  std::uint64_t significand;  // the leading bit explicit; 0 for a zero
  std::int32_t exponent;      // biased: 0 for zeros and denormals, 0x7FFF for infinities
  bool negative;
};

inline constexpr int kBias = 16383;
inline constexpr int kInfinityExponent = 0x7FFF;
inline constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kHalf = kLeadingBit;

// A value in parts: value = significand x 2^(exponent - 63), the significand's
// leading bit set, the exponent unbounded.
struct Unpacked {
  std::uint64_t significand;
  int exponent;
};

inline constexpr Number Zero(bool negative) { return Number{0, 0, negative}; }
inline constexpr Number Infinity(bool negative) { return Number{kLeadingBit, kInfinityExponent, negative}; }

inline constexpr Number FromParts(bool negative, int biasedExponent, std::uint64_t significand) {
  return Number{significand, biasedExponent, negative};
}
inline constexpr bool Negative(Number a) { return a.negative; }
inline constexpr int BiasedExponent(Number a) { return a.exponent; }
inline constexpr std::uint64_t Significand(Number a) { return a.significand; }

inline constexpr bool IsZero(Number a) { return a.significand == 0; }
inline constexpr bool IsFinite(Number a) { return a.exponent != kInfinityExponent; }
inline constexpr bool IsBelowZero(Number a) { return a.negative && a.significand != 0; }
inline constexpr Number Negated(Number a) { return Number{a.significand, a.exponent, !a.negative}; }

template <bool kInRange>
SOFT_EXTENDED_INLINE Unpacked Unpack(Number a) {
  if (!kInRange && a.exponent == 0) [[unlikely]] {
    const int shift = std::countl_zero(a.significand);
    return Unpacked{a.significand << shift, 1 - kBias - shift};
  }
  return Unpacked{a.significand, a.exponent - kBias};
}

// A result below the normal range, rounded to a denormal or to 0, or up to
// the smallest normal value.
Number RoundTiny(bool negative, int biasedExponent, std::uint64_t high, std::uint64_t rest);

// 1 when high + rest / 2^64 rounds to nearest, ties to even, up to high + 1; else 0.
SOFT_EXTENDED_INLINE std::uint64_t RoundsUp(std::uint64_t high, std::uint64_t rest) {
  // Above half a unit, or at half a unit when high is odd.
  return static_cast<std::uint64_t>(rest > kHalf - (high & 1));
}

// (high + rest / 2^64) x 2^(exponent - 63), high's leading bit set, rounded
// to 64 bits; rest's lowest bit stands for anything below it.
template <bool kInRange>
SOFT_EXTENDED_INLINE Number Round(bool negative, int exponent, std::uint64_t high, std::uint64_t rest) {
  int biased = exponent + kBias;
  if (!kInRange && biased <= 0) [[unlikely]]
    return RoundTiny(negative, biased, high, rest);
  // Without a branch: which way a result rounds follows no pattern.
  high += RoundsUp(high, rest);
  if (high == 0) [[unlikely]] {
    high = kLeadingBit;
    ++biased;
  }
  if (!kInRange && biased >= kInfinityExponent) [[unlikely]]
    return Infinity(negative);
  return Number{high, biased, negative};
}

// The value shifted right by `count` bits, every bit shifted out kept in the lowest bit.
inline Wide ShiftedRightSticky(Wide value, int count) {
  if (count == 0) return value;
  if (count >= 128) return value != 0 ? 1 : 0;
  return (value >> count) | ((value << (128 - count)) != 0 ? 1 : 0);
}

template <bool kInRange>
inline Number AddAny(Number a, Number b) {
  if (IsZero(b)) {
    if (IsZero(a)) return Zero(a.negative && b.negative);
    return a;
  }
  if (IsZero(a)) return b;
  // |a| >= |b|
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    const Number larger = b;
    b = a;
    a = larger;
  }
  const Unpacked x = Unpack<kInRange>(a);
  const Unpacked y = Unpack<kInRange>(b);
  const int distance = x.exponent - y.exponent;
  const Wide larger = static_cast<Wide>(x.significand) << 64;
  const Wide smaller = ShiftedRightSticky(static_cast<Wide>(y.significand) << 64, distance);
  int exponent = x.exponent;
  Wide sum;
  if (a.negative == b.negative) {
    sum = larger + smaller;
    if (sum < larger) {  // a carry out of the top
      sum = (sum >> 1) | (sum & 1) | (static_cast<Wide>(1) << 127);
      ++exponent;
    }
  } else {
    sum = larger - smaller;
    if (sum == 0) return Zero(false);
    const auto high = static_cast<std::uint64_t>(sum >> 64);
    const int shift =
        high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
    sum <<= shift;
    exponent -= shift;
  }
  return Round<kInRange>(a.negative, exponent, static_cast<std::uint64_t>(sum >> 64),
                         static_cast<std::uint64_t>(sum));
}

// The sum of two normal values of the same sign, far from the ends of the
// range: the loops of the calculations are made of these.
SOFT_EXTENDED_INLINE Number AddMagnitudes(Number a, Number b) {
  if (a.exponent < b.exponent) {
    const Number larger = b;
    b = a;
    a = larger;
  }
  const int distance = a.exponent - b.exponent;
  int biased = a.exponent;
  std::uint64_t sum;
  std::uint64_t rest;
  if (distance == 0) {
    // Both leading bits set: always a carry, and one bit below the result.
    sum = a.significand + b.significand;
    rest = sum << 63;
    sum = (sum >> 1) | kLeadingBit;
    ++biased;
  } else if (distance < 64) {
    rest = b.significand << (64 - distance);
    sum = a.significand + (b.significand >> distance);
    // A carry out of the top, taken without a branch: it follows the values.
    const std::uint64_t carry = static_cast<std::uint64_t>(sum < a.significand);
    const std::uint64_t carried = (rest >> 1) | (rest & 1) | (sum << 63);
    rest = carry != 0 ? carried : rest;
    sum = (sum >> carry) | (carry << 63);
    biased += static_cast<int>(carry);
  } else if (distance == 64) {
    sum = a.significand;
    rest = b.significand;
  } else {
    return a;  // below half a unit of a
  }
  sum += RoundsUp(sum, rest);
  if (sum == 0) [[unlikely]] {
    sum = kLeadingBit;
    ++biased;
  }
  return Number{sum, biased, a.negative};
}

template <bool kInRange>
SOFT_EXTENDED_INLINE Number Add(Number a, Number b) {
  if constexpr (kInRange) {
    if (a.negative == b.negative && !IsZero(a) && !IsZero(b)) return AddMagnitudes(a, b);
  }
  return AddAny<kInRange>(a, b);
}

template <bool kInRange>
SOFT_EXTENDED_INLINE Number Subtract(Number a, Number b) {
  return Add<kInRange>(a, Negated(b));
}

template <bool kInRange>
SOFT_EXTENDED_INLINE Number Multiply(Number a, Number b) {
  const bool negative = a.negative != b.negative;
  if (IsZero(a) || IsZero(b)) return Zero(negative);
  if (kInRange && ((a.significand | b.significand) & 0xFFFFFFFF) == 0) {
    // Two significands of 32 bits, as loaded values have: an exact product.
    const std::uint64_t exact = (a.significand >> 32) * (b.significand >> 32);
    const int low = static_cast<int>((exact >> 63) ^ 1);  // the product below 2
    return Number{exact << low, a.exponent + b.exponent - kBias + 1 - low, negative};
  }
  const Unpacked x = Unpack<kInRange>(a);
  const Unpacked y = Unpack<kInRange>(b);
  const Wide product = static_cast<Wide>(x.significand) * y.significand;
  auto high = static_cast<std::uint64_t>(product >> 64);
  auto low = static_cast<std::uint64_t>(product);
  // The product below 2 shifted left by one bit, without a branch.
  const std::uint64_t top = high >> 63;
  const std::uint64_t shift = top ^ 1;
  high = (high << shift) | ((low >> 63) & shift);
  low <<= shift;
  return Round<kInRange>(negative, x.exponent + y.exponent + static_cast<int>(top), high, low);
}

// floor(numerator / divisor) and its remainder, for a divisor with its
// leading bit set and a numerator from divisor x 2^63 to below divisor x 2^64:
// a quotient of 64 bits with its leading bit set, and the remainder below the
// divisor, found from the low halves alone.
struct QuotientParts {
  std::uint64_t quotient;
  std::uint64_t remainder;
};
SOFT_EXTENDED_INLINE QuotientParts DivideWide(Wide numerator, std::uint64_t divisor) {
  const auto quotient = static_cast<std::uint64_t>(numerator / divisor);
  return QuotientParts{quotient, static_cast<std::uint64_t>(numerator) - quotient * divisor};
}

// The divisor is not 0.
template <bool kInRange>
SOFT_EXTENDED_INLINE Number Divide(Number a, Number b) {
  const bool negative = a.negative != b.negative;
  if (IsZero(a)) return Zero(negative);
  const Unpacked x = Unpack<kInRange>(a);
  const Unpacked y = Unpack<kInRange>(b);
  // 64 bits of the quotient, its leading bit set, and the remainder.
  const int below = static_cast<int>(x.significand < y.significand);
  const QuotientParts parts = DivideWide(static_cast<Wide>(x.significand) << (63 + below), y.significand);
  // Never exactly halfway: beyond half when the remainder exceeds what it lacks of the divisor.
  const std::uint64_t rest = (parts.remainder > y.significand - parts.remainder ? kHalf : 0) |
                             static_cast<std::uint64_t>(parts.remainder != 0);
  return Round<kInRange>(negative, x.exponent - y.exponent - below, parts.quotient, rest);
}

// The square root of a value not below 0; the root of -0 is -0.
SOFT_EXTENDED_INLINE Number SquareRoot(Number a) {
  if (IsZero(a)) return a;
  const Unpacked x = Unpack<false>(a);
  // The radicand with an even exponent, its root 64 bits with the leading bit set.
  const int odd = x.exponent & 1;
  const Wide radicand = static_cast<Wide>(x.significand) << (63 + odd);
  const int exponent = x.exponent >> 1;  // rounded downward for odd exponents
  // An estimate in double precision, within 2^13 of the root, then one step
  // of Newton's iteration with its correction computed in double precision
  // too, rounded downward: the whole root, but where the root comes within
  // 2^-30 of a whole number; the exact remainder then tells. The conversions
  // go through signed 64-bit values, each a single instruction.
  const double scaled =
      static_cast<double>(static_cast<std::int64_t>(x.significand >> 1)) * static_cast<double>(1 + odd);
  const double estimate = std::sqrt(scaled) * 0x1p31;  // half the root
  // 1 / (4 root) as estimate / (2 radicand): the division runs beside the square root.
  const double quarterReciprocal = estimate * (0x1p-65 / scaled);
  const std::uint64_t first = static_cast<std::uint64_t>(static_cast<std::int64_t>(
                                  estimate < 0x1p63 ? estimate : 0x1.fffffffffffffp62))
                              << 1;
  // The residual radicand - first^2, below 2^78 in magnitude, to 2^16 of it.
  const auto residual =
      static_cast<std::int64_t>(static_cast<SignedWide>(radicand - static_cast<Wide>(first) * first) >> 16);
  // Rounded downward: truncated once moved above 0.
  const double adjustment = static_cast<double>(residual) * (0x1p17 * quarterReciprocal) + 0x1p20;
  std::uint64_t root =
      first + static_cast<std::uint64_t>(static_cast<std::int64_t>(adjustment) - (std::int64_t{1} << 20));
  // Carried beyond 64 bits: both tests taken, as the sign of the adjustment follows no pattern.
  if ((static_cast<int>(adjustment > 0x1p20) & static_cast<int>(root < first)) != 0) [[unlikely]]
    root = ~std::uint64_t{0};
  // The remainder radicand - root^2 brought between 0 and 2 root.
  Wide rootSquare = static_cast<Wide>(root) * root;
  while (rootSquare > radicand) {
    rootSquare -= 2 * static_cast<Wide>(root) - 1;
    --root;
  }
  Wide remainder = radicand - rootSquare;
  while (remainder > 2 * static_cast<Wide>(root) && root != ~std::uint64_t{0}) {
    remainder -= 2 * static_cast<Wide>(root) + 1;
    ++root;
  }
  // The root is never exactly halfway between two whole numbers: it is
  // above when the remainder exceeds the root.
  const std::uint64_t rest = (remainder > root ? kHalf : 0) | static_cast<std::uint64_t>(remainder != 0);
  return Round<false>(a.negative, exponent, root, rest);
}

// The value rounded to a whole number, to nearest with ties to even, or downward.
Number RoundedToNearest(Number a);
Number RoundedDown(Number a);

// True only when a is strictly greater than b.
SOFT_EXTENDED_INLINE bool Greater(Number a, Number b) {
  if (IsZero(a) && IsZero(b)) return false;
  if (a.negative != b.negative) return !a.negative;
  const bool larger = a.exponent > b.exponent || (a.exponent == b.exponent && a.significand > b.significand);
  const bool smaller = a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
  return a.negative ? smaller : larger;
}

// A single-precision value, exactly.
SOFT_EXTENDED_INLINE Number FromFloat(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int exponent = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint64_t fraction = bits & 0x7FFFFF;
  if (exponent == 0) [[unlikely]] {
    if (fraction == 0) return Zero(negative);
    const int shift = std::countl_zero(fraction);
    return Number{fraction << shift, kBias + (63 - shift) - 149, negative};
  }
  if (exponent == 0xFF) [[unlikely]]
    return Infinity(negative);
  return Number{(fraction | 0x800000) << 40, exponent - 127 + kBias, negative};
}

// A whole number, exactly.
inline Number FromInteger(std::int64_t value) {
  if (value == 0) return Zero(false);
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  return Number{magnitude << shift, kBias + 63 - shift, negative};
}

// Rounded to single precision: denormals below its normal range, an infinity
// beyond it. kNoOverflow: the value is at most 2^127; kNoTiny: it is 0 or at
// least 2^-126.
float ToFloatTiny(Number a);
template <bool kNoOverflow, bool kNoTiny>
SOFT_EXTENDED_INLINE float ToFloat(Number a) {
  const std::uint32_t sign = a.negative ? 0x80000000u : 0;
  if (IsZero(a)) return std::bit_cast<float>(sign);
  int biased = a.exponent - kBias + 127;
  if (!kNoTiny && biased <= 0) [[unlikely]]
    return ToFloatTiny(a);
  std::uint64_t kept = a.significand >> 40;
  const std::uint64_t rest = a.significand & ((std::uint64_t{1} << 40) - 1);
  constexpr std::uint64_t kFloatHalf = std::uint64_t{1} << 39;
  kept += static_cast<std::uint64_t>(rest > kFloatHalf) |
          (static_cast<std::uint64_t>(rest == kFloatHalf) & kept & 1);
  // Rounded up to 2^24: one bit more of exponent.
  const std::uint64_t carry = kept >> 24;
  kept >>= carry;
  biased += static_cast<int>(carry);
  if (!kNoOverflow && biased >= 0xFF) [[unlikely]]
    return std::bit_cast<float>(sign | 0x7F800000u);
  return std::bit_cast<float>(sign | static_cast<std::uint32_t>(biased) << 23 |
                              static_cast<std::uint32_t>(kept & 0x7FFFFF));
}

// A whole value from -2^31 to 2^31 - 1 as an int.
inline int ToInt(Number whole) {
  if (IsZero(whole)) return 0;
  const auto magnitude = static_cast<std::int64_t>(whole.significand >> (63 - (whole.exponent - kBias)));
  return static_cast<int>(whole.negative ? -magnitude : magnitude);
}

// Nothing to set up: the format lives in software.
inline void PrepareUnit() {}

}  // namespace soft_extended
