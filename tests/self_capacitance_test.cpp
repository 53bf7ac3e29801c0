// Medhurst's self-capacitance of single-layer coils, worked by hand, and the
// frequency at which an inductance resonates with a capacitance.
#include "winding/self_capacitance.h"

#include <gtest/gtest.h>

namespace {

TEST(SelfCapacitance, MedhurstsFormula) {
  struct Case {
    double diameterCm, lengthCm, picofarad;
  };
  const Case cases[] = {
      {2, 2, 0.9252},    // l/D = 1: H = 0.1126 + 0.08 + 0.27
      {10, 10, 4.626},   // the capacitance grows with the size
      {5, 20, 3.3270},   // l/D = 4: 0.4504 + 0.08 + 0.135
      {4, 1, 2.5926},    // l/D = 1/4: 0.02815 + 0.08 + 0.54
      {1, 100, 11.367},  // l/D = 100: 11.26 + 0.08 + 0.027
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SelfCapacitancePicofarad(c.diameterCm, c.lengthCm), c.picofarad, 5e-5 * c.picofarad)
        << c.diameterCm << " x " << c.lengthCm;
  }
}

TEST(SelfResonance, OfInductanceAndCapacitance) {
  EXPECT_NEAR(SelfResonanceMegahertz(1, 100), 15.91549, 1e-5);     // 1 uH, 100 pF
  EXPECT_NEAR(SelfResonanceMegahertz(10, 4.626), 23.40008, 1e-5);  // 10 uH with the 10 cm coil above
  EXPECT_NEAR(SelfResonanceMegahertz(100, 1), 15.91549, 1e-5);     // only the product counts
}

}  // namespace
