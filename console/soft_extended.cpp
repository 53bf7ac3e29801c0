// The extended operations that no loop of the calculations needs to be fast:
// results below the normal range, rounding to whole numbers, single-precision
// denormals.
#include "console/soft_extended.h"

namespace soft_extended {

Number RoundTiny(bool negative, int biasedExponent, std::uint64_t high, std::uint64_t rest) {
  // The denormals' unit is that of the biased exponent 1: shifted right by
  // 1 - biasedExponent bits.
  const Wide exact = ShiftedRightSticky(static_cast<Wide>(high) << 64 | rest, 1 - biasedExponent);
  std::uint64_t significand = static_cast<std::uint64_t>(exact >> 64);
  const auto below = static_cast<std::uint64_t>(exact);
  if (below > kHalf || (below == kHalf && (significand & 1) != 0)) ++significand;
  // Rounded up into the leading bit: the smallest normal value.
  return Number{significand, (significand & kLeadingBit) != 0 ? 1 : 0, negative};
}

namespace {

// Rounded to a whole number, upward in magnitude when `up` says so for the
// fraction's bits (the fraction and the half of its unit).
template <class Up>
Number RoundedWhole(Number a, Up up) {
  if (IsZero(a) || !IsFinite(a)) return a;
  const int exponent = a.exponent - kBias;
  if (exponent >= 63) return a;
  if (exponent < 0) {
    // Below 1 in magnitude: 0 or 1 with the value's sign.
    const bool toOne = exponent == -1 ? up(a.significand, kHalf, false) : up(1, kHalf, false);
    return toOne ? Number{kLeadingBit, kBias, a.negative} : Zero(a.negative);
  }
  const int fractionBits = 63 - exponent;
  const std::uint64_t unit = std::uint64_t{1} << fractionBits;
  const std::uint64_t fraction = a.significand & (unit - 1);
  std::uint64_t whole = a.significand - fraction;
  int biased = a.exponent;
  if (fraction != 0 && up(fraction, unit >> 1, (whole & unit) != 0)) {
    whole += unit;
    if (whole == 0) {
      whole = kLeadingBit;
      ++biased;
    }
  }
  return Number{whole, biased, a.negative};
}

}  // namespace

Number RoundedToNearest(Number a) {
  return RoundedWhole(a, [](std::uint64_t fraction, std::uint64_t half, bool odd) {
    return fraction > half || (fraction == half && odd);
  });
}

Number RoundedDown(Number a) {
  const bool negative = a.negative;
  return RoundedWhole(
      a, [negative](std::uint64_t fraction, std::uint64_t, bool) { return negative && fraction != 0; });
}

float ToFloatTiny(Number a) {
  const std::uint32_t sign = a.negative ? 0x80000000u : 0;
  // The value in units of the smallest denormal, 2^-149: the significand
  // shifted right by 40 bits and by as many more as the exponent lies below
  // the normal range.
  const int shift = 40 + (-126 - (a.exponent - kBias));
  if (a.exponent == 0 || shift > 64) return std::bit_cast<float>(sign);
  const std::uint64_t kept = shift == 64 ? 0 : a.significand >> shift;
  const std::uint64_t rest = shift == 64 ? a.significand : a.significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const std::uint64_t rounded = rest > half || (rest == half && (kept & 1) != 0) ? kept + 1 : kept;
  // A denormal rounded up to 2^-126 carries into the exponent's field.
  return std::bit_cast<float>(sign | static_cast<std::uint32_t>(rounded));
}

}  // namespace soft_extended
