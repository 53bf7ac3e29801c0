#include "console/arithmetic.h"

#include <cstring>

namespace {

// 10^0 to 10^26: exact in the 64-bit significand (5^26 is below 2^64).
constexpr long double kSmallPowersOfTen[27] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,
                                               1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L,
                                               1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L};

// 10^(27 k) for k from -14 to 12, each the extended value nearest to it.
constexpr int kLowestStep = -14;
constexpr long double kPowerOfTenSteps[27] = {1e-378L, 1e-351L, 1e-324L, 1e-297L, 1e-270L, 1e-243L, 1e-216L,
                                              1e-189L, 1e-162L, 1e-135L, 1e-108L, 1e-81L,  1e-54L,  1e-27L,
                                              1e0L,    1e27L,   1e54L,   1e81L,   1e108L,  1e135L,  1e162L,
                                              1e189L,  1e216L,  1e243L,  1e270L,  1e297L,  1e324L};

// exponent x log2(magnitude), the magnitude above 0, rounded once by the x87 unit.
long double TimesLog2(long double exponent, long double magnitude) {
  long double result;
  __asm__("fyl2x" : "=t"(result) : "0"(magnitude), "u"(exponent) : "st(1)");
  return result;
}

// 2 to the power z: 2^f for the part f of z beyond its nearest whole number
// i (|f| <= 1/2), then scaled by 2^i. Beyond the range it gives an infinity or 0.
long double PowerOfTwo(long double z) {
  const long double whole = arithmetic_detail::Rounded(z);
  long double fraction = z - whole;
  __asm__("f2xm1" : "+t"(fraction));
  long double scaled;
  __asm__("fscale" : "=t"(scaled) : "0"(fraction + 1), "u"(whole));
  return scaled;
}

}  // namespace

Extended GeneralPower(Extended base, Extended exponent) {
  if (exponent.value == 0) return Extended{1};
  if (base.value == 0) {
    if (exponent.value > 0) return Extended{0};
    RaiseError(kDivisionByZero);
  }
  const long double magnitude = PowerOfTwo(TimesLog2(exponent.value, std::fabs(base.value)));
  if (base.value > 0) return arithmetic_detail::Checked(magnitude);
  if (arithmetic_detail::RoundedDown(exponent.value) != exponent.value) RaiseError(kIllegalFunctionCall);
  const bool odd = arithmetic_detail::RoundedDown(exponent.value / 2) * 2 != exponent.value;
  return arithmetic_detail::Checked(odd ? -magnitude : magnitude);
}

int SlotNumber(Extended a) {
  // To nearest, ties to even: the rounding mode, never changed.
  const long double rounded = arithmetic_detail::Rounded(a.value);
  if (rounded < -32768.0L || rounded > 32767.0L) RaiseError(kOverflow);
  return static_cast<int>(rounded);
}

bool NearestDouble(std::uint64_t digits, int power, double& value) {
  // digits x 10^b x 10^(27 k), with b from 0 to 26.
  const int step = (power >= 0 ? power : power - 26) / 27;
  if (step < kLowestStep || step > 12 || digits == 0) return false;
  const long double scaled = static_cast<long double>(static_cast<std::int64_t>(digits)) *
                             kSmallPowersOfTen[power - 27 * step] * kPowerOfTenSteps[step - kLowestStep];
  // The significand's 11 bits below a double's 53 tell how far the value is
  // from a midpoint (0x400); the exponent, whether the double is normal.
  unsigned char bytes[sizeof scaled];
  std::memcpy(bytes, &scaled, sizeof scaled);
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, bytes, sizeof significand);
  std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
  const int exponent = (signAndExponent & 0x7FFF) - 16383;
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
  const std::uint64_t bits = biased << 52 | (rounded & ((std::uint64_t{1} << 52) - 1));
  std::memcpy(&value, &bits, sizeof value);
  return true;
}
