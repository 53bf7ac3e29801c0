// Extended values for the tests: written as long double literals, read back
// as their parts, whichever format the build computes in.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/extended_number.h"

// A long double as the extended value nearest to it, ties to even: the value
// itself where long double is the extended format, the literal's nearest
// 64-bit value where it is wider. Within the extended range.
inline ExtendedNumber ExtendedOf(long double value) {
  if (value == 0) return extended::FromParts(std::signbit(value), 0, 0);
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(value), &exponent);  // in [1/2, 1)
  int biased = exponent - 1 + 16383;
  // The significand's bits as a whole number, rounded in the default mode.
  long double whole = std::rint(std::ldexp(fraction, biased <= 0 ? exponent + 16382 + 63 : 64));
  if (biased > 0 && whole == std::ldexp(1.0L, 64)) {
    whole /= 2;
    ++biased;
  }
  if (biased <= 0) {
    // A denormal, or rounded up to the smallest normal value.
    const auto significand = static_cast<std::uint64_t>(whole);
    return extended::FromParts(value < 0, (significand >> 63) != 0 ? 1 : 0, significand);
  }
  return extended::FromParts(value < 0, biased, static_cast<std::uint64_t>(whole));
}

// The 80 bits of an extended value: the sign and exponent, then the significand.
inline std::string Bits(ExtendedNumber value) {
  char text[64];
  const unsigned signAndExponent =
      (extended::Negative(value) ? 0x8000u : 0u) | static_cast<unsigned>(extended::BiasedExponent(value));
  std::snprintf(text, sizeof text, "%04x:%016llx", signAndExponent,
                static_cast<unsigned long long>(extended::Significand(value)));
  return text;
}
