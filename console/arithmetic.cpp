#include "console/arithmetic.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559, "the nearest double is put together from its fields");

namespace {

// 10^0 to 10^26: exact in the 64-bit significand (5^26 is below 2^64).
std::array<ExtendedNumber, 27> SmallPowersOfTen() {
  std::array<ExtendedNumber, 27> powers{};
  std::uint64_t five = 1;
  for (int n = 0; n < 27; ++n) {
    // 10^n = 5^n x 2^n, 5^n with its leading bit moved to the top.
    const int shift = std::countl_zero(five);
    powers[n] = extended::FromParts(false, 16383 + n + 63 - shift, five << shift);
    five *= 5;
  }
  return powers;
}

// 10^(27 k) for k from -14 to 12, each the extended value nearest to it: its
// significand and the power of two of its leading bit.
constexpr int kLowestStep = -14;
struct Parts {
  std::uint64_t significand;
  int exponent;
};
constexpr Parts kPowerOfTenSteps[27] = {
    {0x9ecffc31d586abc1u, -1256}, {0x8049a4ac0c5811aeu, -1166}, {0xcf42894a5dce35eau, -1077},
    {0xa76c582338ed2622u, -987},  {0x873e4f75e2224e68u, -897},  {0xda7f5bf590966849u, -808},
    {0xb080392cc4349dedu, -718},  {0x8e938662882af53eu, -628},  {0xe65829b3046b0afau, -539},
    {0xba121a4650e4ddecu, -449},  {0x964e858c91ba2655u, -359},  {0xf2d56790ab41c2a3u, -270},
    {0xc428d05aa4751e4du, -180},  {0x9e74d1b791e07e48u, -90},   {0x8000000000000000u, 0},
    {0xcecb8f27f4200f3au, 89},    {0xa70c3c40a64e6c52u, 179},   {0x86f0ac99b4e8dafdu, 269},
    {0xda01ee641a708deau, 358},   {0xb01ae745b101e9e4u, 448},   {0x8e41ade9fbebc27du, 538},
    {0xe5d3ef282a242e82u, 627},   {0xb9a74a0637ce2ee1u, 717},   {0x95f83d0a1fb69cd9u, 807},
    {0xf24a01a73cf2dcd0u, 896},   {0xc3b8358109e84f07u, 986},   {0x9e19db92b4e31ba9u, 1076},
};
std::array<ExtendedNumber, 27> PowerOfTenSteps() {
  std::array<ExtendedNumber, 27> steps{};
  for (int k = 0; k < 27; ++k)
    steps[k] =
        extended::FromParts(false, 16383 + kPowerOfTenSteps[k].exponent, kPowerOfTenSteps[k].significand);
  return steps;
}

}  // namespace

int SlotNumber(Extended a) {
  // To nearest, ties to even: the rounding mode, never changed.
  const ExtendedNumber rounded = extended::RoundedToNearest(a.value);
  if (extended::Greater(extended::FromInteger(-32768), rounded) ||
      extended::Greater(rounded, extended::FromInteger(32767)))
    RaiseError(kOverflow);
  return extended::ToInt(rounded);
}

bool NearestDouble(std::uint64_t digits, int power, double& value) {
  static const std::array<ExtendedNumber, 27> smallPowers = SmallPowersOfTen();
  static const std::array<ExtendedNumber, 27> steps = PowerOfTenSteps();
  // digits x 10^b x 10^(27 k), with b from 0 to 26.
  const int step = (power >= 0 ? power : power - 26) / 27;
  if (step < kLowestStep || step > 12 || digits == 0) return false;
  // From 1 x 10^-378 to 2^63 x 10^350: far inside the range.
  const ExtendedNumber scaled = extended::Multiply<true>(
      extended::Multiply<true>(extended::FromInteger(static_cast<std::int64_t>(digits)),
                               smallPowers[power - 27 * step]),
      steps[step - kLowestStep]);
  // The significand's 11 bits below a double's 53 tell how far the value is
  // from a midpoint (0x400); the exponent, whether the double is normal.
  const std::uint64_t significand = extended::Significand(scaled);
  const int exponent = extended::BiasedExponent(scaled) - 16383;
  if (exponent < -1022 || exponent > 1022) return false;
  const std::uint64_t rest = significand & 0x7FF;
  if (rest >= 0x400 - 8 && rest <= 0x400 + 8) return false;
  // Rounded to 53 bits (the leading one included) and put together as a double.
  std::uint64_t rounded = (significand >> 11) + (rest > 0x400 ? 1 : 0);
  std::uint64_t biased = static_cast<std::uint64_t>(exponent) + 1023;
  if (rounded >> 53) {
    rounded >>= 1;
    ++biased;
  }
  value = std::bit_cast<double>(biased << 52 | (rounded & ((std::uint64_t{1} << 52) - 1)));
  return true;
}
