// The self-capacitance of a single-layer winding and the frequency at which
// it resonates with the winding's own inductance.
#pragma once

// Medhurst's empirical formula for a single-layer coil of diameter D and
// winding length l, both in centimetres:
// C = D (0.1126 l/D + 0.08 + 0.27 / sqrt(l/D)) pF.
double SelfCapacitancePicofarad(double diameterCm, double lengthCm);

// 1 / (2 pi sqrt(L C)) in megahertz, for L in microhenry and C in picofarad.
double SelfResonanceMegahertz(double microhenry, double picofarad);
