#include "console/arithmetic.h"

Extended GeneralPower(Extended base, Extended exponent) {
  if (exponent.value == 0) return Extended{1};
  if (base.value == 0) {
    if (exponent.value > 0) return Extended{0};
    RaiseError(11);
  }
  const long double magnitude = std::exp2(exponent.value * std::log2(std::fabs(base.value)));
  if (base.value > 0) return arithmetic_detail::Checked(magnitude);
  if (std::floor(exponent.value) != exponent.value) RaiseError(5);
  const bool odd = std::fmod(exponent.value, 2.0L) != 0;
  return arithmetic_detail::Checked(odd ? -magnitude : magnitude);
}

int SlotNumber(Extended a) {
  // To nearest, ties to even: the rounding mode, never changed. (rint rounds
  // as nearbyint does and is done by the x87 unit, with no library call.)
  const long double rounded = std::rint(a.value);
  if (rounded < -32768.0L || rounded > 32767.0L) RaiseError(6);
  return static_cast<int>(rounded);
}
