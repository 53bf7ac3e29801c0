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
#include <cstdint>

namespace soft_extended {

__extension__ typedef unsigned __int128 Wide;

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
inline Unpacked Unpack(Number a) {
  if (!kInRange && a.exponent == 0) [[unlikely]] {
    const int shift = std::countl_zero(a.significand);
    return Unpacked{a.significand << shift, 1 - kBias - shift};
  }
  return Unpacked{a.significand, a.exponent - kBias};
}

// A result below the normal range, rounded to a denormal or to 0, or up to
// the smallest normal value.
Number RoundTiny(bool negative, int biasedExponent, std::uint64_t high, std::uint64_t rest);

// (high + rest / 2^64) x 2^(exponent - 63), high's leading bit set, rounded
// to 64 bits; rest's lowest bit stands for anything below it.
template <bool kInRange>
inline Number Round(bool negative, int exponent, std::uint64_t high, std::uint64_t rest) {
  int biased = exponent + kBias;
  if (!kInRange && biased <= 0) [[unlikely]]
    return RoundTiny(negative, biased, high, rest);
  if (rest > kHalf || (rest == kHalf && (high & 1) != 0)) {
    if (++high == 0) {
      high = kLeadingBit;
      ++biased;
    }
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
inline Number AddMagnitudes(Number a, Number b) {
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
    if (sum < a.significand) {  // a carry out of the top
      rest = (rest >> 1) | (rest & 1) | (sum << 63);
      sum = (sum >> 1) | kLeadingBit;
      ++biased;
    }
  } else if (distance == 64) {
    sum = a.significand;
    rest = b.significand;
  } else {
    return a;  // below half a unit of a
  }
  if (rest > kHalf || (rest == kHalf && (sum & 1) != 0)) {
    if (++sum == 0) {
      sum = kLeadingBit;
      ++biased;
    }
  }
  return Number{sum, biased, a.negative};
}

template <bool kInRange>
inline Number Add(Number a, Number b) {
  if constexpr (kInRange) {
    if (a.negative == b.negative && !IsZero(a) && !IsZero(b)) return AddMagnitudes(a, b);
  }
  return AddAny<kInRange>(a, b);
}

template <bool kInRange>
inline Number Subtract(Number a, Number b) {
  return Add<kInRange>(a, Negated(b));
}

template <bool kInRange>
inline Number Multiply(Number a, Number b) {
  const bool negative = a.negative != b.negative;
  if (IsZero(a) || IsZero(b)) return Zero(negative);
  if (kInRange && ((a.significand | b.significand) & 0xFFFFFFFF) == 0) {
    // Two significands of 32 bits, as loaded values have: an exact product.
    std::uint64_t exact = (a.significand >> 32) * (b.significand >> 32);
    int biased = a.exponent + b.exponent - kBias + 1;
    if ((exact & kLeadingBit) == 0) {
      exact <<= 1;
      --biased;
    }
    return Number{exact, biased, negative};
  }
  const Unpacked x = Unpack<kInRange>(a);
  const Unpacked y = Unpack<kInRange>(b);
  Wide product = static_cast<Wide>(x.significand) * y.significand;
  int exponent = x.exponent + y.exponent;
  if ((product >> 127) != 0) {
    ++exponent;
  } else {
    product <<= 1;
  }
  return Round<kInRange>(negative, exponent, static_cast<std::uint64_t>(product >> 64),
                         static_cast<std::uint64_t>(product));
}

// The divisor is not 0.
template <bool kInRange>
inline Number Divide(Number a, Number b) {
  const bool negative = a.negative != b.negative;
  if (IsZero(a)) return Zero(negative);
  const Unpacked x = Unpack<kInRange>(a);
  const Unpacked y = Unpack<kInRange>(b);
  // 65 bits of the quotient, and whether a remainder is left.
  Wide quotient;
  Wide remainder;
  int exponent = x.exponent - y.exponent;
  if (x.significand >= y.significand) {
    const Wide numerator = static_cast<Wide>(x.significand - y.significand) << 64;
    const std::uint64_t low = static_cast<std::uint64_t>(numerator / y.significand);
    quotient = (static_cast<Wide>(1) << 64) | low;
    remainder = numerator - static_cast<Wide>(low) * y.significand;
  } else {
    const Wide numerator = static_cast<Wide>(x.significand) << 64;
    quotient = numerator / y.significand;
    remainder = (numerator - quotient * y.significand) << 1;
    quotient <<= 1;
    if (remainder >= y.significand) {
      quotient |= 1;
      remainder -= y.significand;
    }
    --exponent;
  }
  const auto high = static_cast<std::uint64_t>(quotient >> 1);
  const std::uint64_t rest = (static_cast<std::uint64_t>(quotient) << 63) | (remainder != 0 ? 1 : 0);
  return Round<kInRange>(negative, exponent, high, rest);
}

// The square root of a value not below 0; the root of -0 is -0.
Number SquareRoot(Number a);

// The value rounded to a whole number, to nearest with ties to even, or downward.
Number RoundedToNearest(Number a);
Number RoundedDown(Number a);

// True only when a is strictly greater than b.
inline bool Greater(Number a, Number b) {
  if (IsZero(a) && IsZero(b)) return false;
  if (a.negative != b.negative) return !a.negative;
  const bool larger = a.exponent > b.exponent || (a.exponent == b.exponent && a.significand > b.significand);
  const bool smaller = a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
  return a.negative ? smaller : larger;
}

// A single-precision value, exactly.
inline Number FromFloat(float value) {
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
inline float ToFloat(Number a) {
  const std::uint32_t sign = a.negative ? 0x80000000u : 0;
  if (IsZero(a)) return std::bit_cast<float>(sign);
  int biased = a.exponent - kBias + 127;
  if (!kNoTiny && biased <= 0) [[unlikely]]
    return ToFloatTiny(a);
  std::uint64_t kept = a.significand >> 40;
  const std::uint64_t rest = a.significand & ((std::uint64_t{1} << 40) - 1);
  constexpr std::uint64_t kFloatHalf = std::uint64_t{1} << 39;
  if (rest > kFloatHalf || (rest == kFloatHalf && (kept & 1) != 0)) {
    if (++kept == (std::uint64_t{1} << 24)) {
      kept >>= 1;
      ++biased;
    }
  }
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
