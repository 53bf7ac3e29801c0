// The complete elliptic integrals of the first and second kind, K and E, by
// the arithmetic-geometric mean, in double precision.
#pragma once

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
