#include "console/arithmetic.h"

Extended GeneralPower(Extended base, Extended exponent) {
  if (exponent.value == 0) return Extended{1};
  if (base.value == 0) {
    if (exponent.value > 0) return Extended{0};
    RaiseError(kDivisionByZero);
  }
  const long double magnitude = std::exp2(exponent.value * std::log2(std::fabs(base.value)));
  if (base.value > 0) return arithmetic_detail::Checked(magnitude);
  if (std::floor(exponent.value) != exponent.value) RaiseError(kIllegalFunctionCall);
  const bool odd = std::fmod(exponent.value, 2.0L) != 0;
  return arithmetic_detail::Checked(odd ? -magnitude : magnitude);
}

int SlotNumber(Extended a) {
  const long double rounded = std::nearbyint(a.value);
  if (rounded < -32768.0L || rounded > 32767.0L) RaiseError(kOverflow);
  return static_cast<int>(rounded);
}
