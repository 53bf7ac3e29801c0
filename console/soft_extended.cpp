// The extended operations that no loop of the calculations needs to be fast:
// results below the normal range, square roots, rounding to whole numbers,
// single-precision denormals.
#include "console/soft_extended.h"

#include <cmath>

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

Number SquareRoot(Number a) {
  if (IsZero(a)) return a;
  const Unpacked x = Unpack<false>(a);
  // The radicand with an even exponent, its root 64 bits with the leading bit set.
  const bool odd = (x.exponent & 1) != 0;
  const Wide radicand = static_cast<Wide>(x.significand) << (odd ? 64 : 63);
  const int exponent = x.exponent >> 1;  // rounded downward for odd exponents
  // An estimate in double precision, within 2^13 of the root, then one step
  // of Newton's iteration with its correction computed in double precision
  // too: within one unit of the root, then the exact whole root. The
  // conversions go through signed 64-bit values, each a single instruction.
  const double scaled =
      static_cast<double>(static_cast<std::int64_t>(x.significand >> 1)) * (odd ? 2.0 : 1.0);
  const double estimate = std::sqrt(scaled) * 0x1p32;
  // 1 / (2 estimate) as estimate / (2 radicand): the division runs beside the square root.
  const double halfReciprocal = estimate * (0x1p-65 / scaled);
  const std::uint64_t first =
      estimate >= 0x1p64 ? ~std::uint64_t{0}
                         : static_cast<std::uint64_t>(static_cast<std::int64_t>(estimate * 0.5)) << 1;
  // The residual, |radicand - first^2| below 2^78, to 2^16 of it.
  const Wide square = static_cast<Wide>(first) * first;
  const bool above = square > radicand;
  const auto residual = static_cast<std::int64_t>(
      static_cast<std::uint64_t>((above ? square - radicand : radicand - square) >> 16));
  const auto adjustment =
      static_cast<std::int64_t>(static_cast<double>(above ? -residual : residual) * 0x1p16 * halfReciprocal);
  std::uint64_t root = first + static_cast<std::uint64_t>(adjustment);
  if (adjustment > 0 && root < first) root = ~std::uint64_t{0};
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
  const std::uint64_t rest = remainder == 0 ? 0 : remainder > root ? kHalf + 1 : 1;
  return Round<false>(a.negative, exponent, static_cast<std::uint64_t>(root), rest);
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
