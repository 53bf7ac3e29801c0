#include "winding/self_capacitance.h"

#include <cmath>
#include <numbers>

double SelfCapacitancePicofarad(double diameterCm, double lengthCm) {
  const double ratio = lengthCm / diameterCm;
  return diameterCm * (0.1126 * ratio + 0.08 + 0.27 / std::sqrt(ratio));
}

// With L = uH 10^-6 H and C = pF 10^-12 F, sqrt(L C) = 10^-9 sqrt(uH pF) s,
// and the frequency is 10^9 / (2 pi sqrt(uH pF)) Hz.
double SelfResonanceMegahertz(double microhenry, double picofarad) {
  return 1e3 / (2 * std::numbers::pi * std::sqrt(microhenry * picofarad));
}
