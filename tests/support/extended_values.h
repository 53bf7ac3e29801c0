// Extended values for the tests: written as long double literals, read back
// as their parts, whichever format the build computes in.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/extended_number.h"

// A long double holding a value of the extended format (at most 64
// significant bits, within its range) as that value.
inline ExtendedNumber ExtendedOf(long double value) {
  if (value == 0) return extended::FromParts(std::signbit(value), 0, 0);
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(value), &exponent);  // in [1/2, 1)
  const int biased = exponent - 1 + 16383;
  if (biased <= 0) {
    return extended::FromParts(value < 0, 0,
                               static_cast<std::uint64_t>(std::ldexp(fraction, exponent + 16382 + 63)));
  }
  return extended::FromParts(value < 0, biased, static_cast<std::uint64_t>(std::ldexp(fraction, 64)));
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
