// The software extended format against the x87 unit, on x86-64: every
// operation of the arithmetic on one pair of operands, each result compared
// bit for bit. Shared by the suite's differential test and the fuzz target.
#pragma once

#if defined(__x86_64__)

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>

#include "console/soft_extended.h"
#include "console/x87_extended.h"

namespace extended_agreement {

namespace soft = soft_extended;
namespace x87 = x87_extended;

// The text is the sign, four hex digits of the biased exponent and sixteen of the significand, so
// 1 prints as +3fff:8000000000000000.
inline std::string Describe(soft::Number a) {
  char text[48];
  std::snprintf(text, sizeof text, "%c%04x:%016llx", a.negative ? '-' : '+',
                static_cast<unsigned>(a.exponent), static_cast<unsigned long long>(a.significand));
  return text;
}
inline std::string Describe(x87::Number a) {
  return Describe(soft::FromParts(x87::Negative(a), x87::BiasedExponent(a), x87::Significand(a)));
}

// The operand as the unit holds it.
inline x87::Number OnTheUnit(soft::Number a) { return x87::FromParts(a.negative, a.exponent, a.significand); }

// The parts are compared, not the values, so +0 and -0 count as different.
inline bool Same(soft::Number mine, x87::Number unit) {
  return mine.negative == x87::Negative(unit) && mine.exponent == x87::BiasedExponent(unit) &&
         mine.significand == x87::Significand(unit);
}

// Any 80 bits as a finite value in the canonical encoding: the leading bit
// set for a normal exponent, clear for 0 and the denormals.
inline soft::Number Canonical(bool negative, int exponent, std::uint64_t significand) {
  exponent &= 0x7FFF;
  // Exponent 0x7FFF belongs to infinities and NaNs, so it becomes 0x7FFE, the largest finite one;
  // an argument of -1 is masked to 0x7FFF and ends up there too.
  if (exponent == 0x7FFF) exponent = 0x7FFE;
  if (exponent == 0) return soft::Number{significand & ~soft::kLeadingBit, 0, negative};
  return soft::Number{significand | soft::kLeadingBit, exponent, negative};
}

// Far from the ends of the range, as the bounded values of the calculations are.
inline bool InRange(soft::Number a) {
  // Zero has exponent 0, far below the window, so it is admitted on its own. Two exponents less
  // than 7000 from the bias give a product or quotient within about 14000 of it, which neither
  // overflows nor becomes denormal.
  return soft::IsZero(a) || (a.exponent > soft::kBias - 7000 && a.exponent < soft::kBias + 7000);
}

// Every operation on a and b; the first disagreement, or an empty text.
inline std::string Disagreement(soft::Number a, soft::Number b) {
  const x87::Number ua = OnTheUnit(a);
  const x87::Number ub = OnTheUnit(b);
  const auto where = [&](const char* operation, const std::string& mine, const std::string& unit) {
    return std::string(operation) + " of " + Describe(a) + " and " + Describe(b) + ": " + mine +
           " instead of " + unit;
  };
// A mismatch returns from the whole function. Each expression is evaluated once into a local, and
// the do-while makes the macro a single statement, so it can follow an if without braces.
#define AGREE(operation, mine, unit)                                                            \
  do {                                                                                          \
    const soft::Number result = (mine);                                                         \
    const x87::Number expected = (unit);                                                        \
    if (!Same(result, expected)) return where(operation, Describe(result), Describe(expected)); \
  } while (false)
  AGREE("+", soft::Add<false>(a, b), ua + ub);
  AGREE("-", soft::Subtract<false>(a, b), ua - ub);
  AGREE("x", soft::Multiply<false>(a, b), ua * ub);
  if (!soft::IsZero(b)) AGREE("/", soft::Divide<false>(a, b), ua / ub);
  if (!soft::IsZero(a)) AGREE("/ (reversed)", soft::Divide<false>(b, a), ub / ua);
  if (InRange(a) && InRange(b)) {
    AGREE("+ (in range)", soft::Add<true>(a, b), ua + ub);
    AGREE("- (in range)", soft::Subtract<true>(a, b), ua - ub);
    AGREE("x (in range)", soft::Multiply<true>(a, b), ua * ub);
    if (!soft::IsZero(b)) AGREE("/ (in range)", soft::Divide<true>(a, b), ua / ub);
  }
  // The sign is dropped so that the root is taken of a non-negative number; -0, whose root is -0,
  // gets a line of its own.
  const soft::Number magnitude{a.significand, a.exponent, false};
  AGREE("square root", soft::SquareRoot(magnitude), x87::SquareRoot(OnTheUnit(magnitude)));
  AGREE("square root of -0", soft::SquareRoot(soft::Zero(true)), x87::SquareRoot(-0.0L));
  AGREE("whole to nearest", soft::RoundedToNearest(a), x87::RoundedToNearest(ua));
  AGREE("whole downward", soft::RoundedDown(a), x87::RoundedDown(ua));
  // The upper half of b's significand serves as the bits of a float, so infinities and NaNs can
  // come up here too.
  AGREE("from float", soft::FromFloat(std::bit_cast<float>(static_cast<std::uint32_t>(b.significand >> 32))),
        x87::FromFloat(std::bit_cast<float>(static_cast<std::uint32_t>(b.significand >> 32))));
  // A significand with its leading bit set is negative as a signed integer; flipping the bits for
  // a negative b gives non-negative integers as well. 0x8000000000000000 becomes
  // 0x7FFFFFFFFFFFFFFF.
  AGREE("from integer",
        soft::FromInteger(static_cast<std::int64_t>(b.significand ^ (b.negative ? ~0ull : 0))),
        x87::FromInteger(static_cast<std::int64_t>(b.significand ^ (b.negative ? ~0ull : 0))));
#undef AGREE
  // Both orders are compared, then a with itself, so that equal operands are covered even when a
  // and b differ.
  for (const auto& [x, y, ux, uy] :
       {std::tuple{a, b, ua, ub}, std::tuple{b, a, ub, ua}, std::tuple{a, a, ua, ua}}) {
    if (soft::Greater(x, y) != x87::Greater(ux, uy))
      return where("greater", soft::Greater(x, y) ? "true" : "false",
                   x87::Greater(ux, uy) ? "true" : "false");
  }
  const auto bits = [](float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return std::string(text);
  };
  const std::string stored = bits(x87::ToFloat<false, false>(ua));
  if (bits(soft::ToFloat<false, false>(a)) != stored)
    return where("to float", bits(soft::ToFloat<false, false>(a)), stored);
  // Up to this exponent the value is below 2^127, and rounding to 24 bits reaches 2^127 at most,
  // still a finite float. The lower bound is 2^-126, the smallest normal float.
  const bool noOverflow = a.exponent <= soft::kBias + 126;
  const bool noTiny = soft::IsZero(a) || a.exponent >= soft::kBias - 126;
  if (noOverflow && bits(soft::ToFloat<true, false>(a)) != stored)
    return where("to float (no overflow)", bits(soft::ToFloat<true, false>(a)), stored);
  if (noOverflow && noTiny && bits(soft::ToFloat<true, true>(a)) != stored)
    return where("to float (normal)", bits(soft::ToFloat<true, true>(a)), stored);
  const soft::Number whole = soft::RoundedToNearest(a);
  // An exponent below the bias plus 31 means a magnitude under 2^31, which fits an int. The
  // rounding comes first because it can carry 2147483647.75 up to 2^31.
  if (soft::IsZero(whole) || whole.exponent < soft::kBias + 31) {
    const int mine = soft::ToInt(whole);
    const int unit = x87::ToInt(x87::RoundedToNearest(ua));
    if (mine != unit) return where("to int", std::to_string(mine), std::to_string(unit));
  }
  return "";
}

}  // namespace extended_agreement

#endif
