// The complete elliptic integrals of the first and second kind, K and E, by
// the arithmetic-geometric mean, in double precision.
#pragma once

#include <array>
#include <cstddef>

struct EllipticIntegrals {
  double k;  // K(m)
  double e;  // E(m)
};

// K(m) and E(m) for the parameter m = k² (k the modulus), 0 <= m <= 1; m = 1
// gives K infinite and E = 1; a parameter outside gives both not a number.
EllipticIntegrals CompleteEllipticIntegrals(double modulusSquared);

// K(m) - E(m), with no cancellation for a small m (it is about pi m / 4
// there); the complementary modulus k' = sqrt(1 - m) is given apart, so that
// a modulus near 1 keeps all its digits. For 0 <= m <= 1 with k' its own.
double EllipticKMinusE(double modulusSquared, double complementaryModulus);

// K(m) - E(m) of a block of parameters at once, each with its k' above 0,
// side by side so that the compiler can take them a vector at a time. Each
// equals the single one to within a few units in the last place. A block of
// 32 keeps eight 256-bit vectors of independent steps in flight.
inline constexpr std::size_t kEllipticBlock = 32;
using EllipticBlock = std::array<double, kEllipticBlock>;
EllipticBlock EllipticKMinusE(const EllipticBlock& modulusSquared, const EllipticBlock& complementaryModulus);
