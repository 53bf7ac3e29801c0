#include "console/arithmetic.h"

#include <cmath>

#include "console/run_time_error.h"

namespace {

// Operands are always finite, so an infinite result is an overflow of the
// extended range.
Extended Checked(long double result) {
  if (std::isinf(result) || std::isnan(result)) RaiseError(6);
  return Extended{result};
}

}  // namespace

Extended operator+(Extended a, Extended b) { return Checked(a.value + b.value); }
Extended operator-(Extended a, Extended b) { return Checked(a.value - b.value); }
Extended operator*(Extended a, Extended b) { return Checked(a.value * b.value); }

Extended operator/(Extended a, Extended b) {
  if (b.value == 0) RaiseError(a.value == 0 ? 6 : 11);
  return Checked(a.value / b.value);
}

Extended SquareRoot(Extended a) {
  if (a.value < 0) RaiseError(5);
  return Extended{std::sqrt(a.value)};
}

Extended Power(Extended base, Extended exponent) {
  if (exponent.value == 2) return Checked(base.value * base.value);
  if (exponent.value == 0) return Extended{1};
  if (base.value == 0) {
    if (exponent.value > 0) return Extended{0};
    RaiseError(11);
  }
  const long double magnitude = std::exp2(exponent.value * std::log2(std::fabs(base.value)));
  if (base.value > 0) return Checked(magnitude);
  if (std::floor(exponent.value) != exponent.value) RaiseError(5);
  const bool odd = std::fmod(exponent.value, 2.0L) != 0;
  return Checked(odd ? -magnitude : magnitude);
}

Extended WholePart(Extended a) { return Extended{std::floor(a.value)}; }

int SlotNumber(Extended a) {
  const long double rounded = std::nearbyint(a.value);
  if (rounded < -32768.0L || rounded > 32767.0L) RaiseError(6);
  return static_cast<int>(rounded);
}

float Store(Extended a) {
  const auto stored = static_cast<float>(a.value);
  if (std::isinf(stored)) RaiseError(6);
  return stored;
}
