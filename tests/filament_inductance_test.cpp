// The filament sum against the current sheet: Nagaoka's published
// coefficients and Wheeler's long-coil formula, which a long close-wound
// coil approaches once Rosa's correction for round wire is added; and the
// grouped sum against the plain sum over every pair of turns.
#include "winding/filament_inductance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Rosa's correction from a current sheet to round wire, for a single layer
// of n turns of radius a (to the wire's centre) at pitch p of wire diameter
// w: mu0 a n (A + B). A is the difference between a turn of round wire and a
// strip of the sheet, 5/4 - ln(2p / w); B the same for the mutual inductances,
// from the geometric mean distance g(u) of two strips u pitches apart:
// B = (2 / n) sum over u of (n - u) (ln u - ln g(u)), with g in pitches.
double RosaB(long long n) {
  double sum = 0;
  for (long long u = 1; u < n; ++u) {
    const double x = static_cast<double>(u);
    const double lnG = ((x + 1) * (x + 1) * std::log(x + 1) +
                        (u == 1 ? 0 : (x - 1) * (x - 1) * std::log(x - 1)) - 2 * x * x * std::log(x)) /
                           2 -
                       1.5;
    sum += static_cast<double>(n - u) * (std::log(x) - lnG);
  }
  return 2 * sum / static_cast<double>(n);
}

double RosaCorrectionHenry(double a, long long n, double p, double w) {
  const double rosaA = 1.25 - std::log(2 * p / w);
  return kMagneticConstant * a * static_cast<double>(n) * (rosaA + RosaB(n));
}

// The correction itself against Rosa's table of B.
TEST(FilamentInductance, RosasCorrectionAsTabulated) {
  struct Case {
    long long turns;
    double b;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 0.1137}, Case{3, 0.1663}, Case{4, 0.1973}, Case{5, 0.2180},
                        Case{10, 0.2664}, Case{100000, 0.3379}}) {
    EXPECT_NEAR(RosaB(c.turns), c.b, 0.00005) << c.turns << " turns";
  }
}

// A single layer wound close: `turns` turns of `wireMm` wire whose centres
// lie on `turnDiameterMm`.
WindingLayout CloseWound(double turnDiameterMm, double wireMm, long long turns) {
  return {turnDiameterMm - wireMm, wireMm, turns, turns, wireMm};
}

// Nagaoka's coefficient for the ratio of diameter to length, as published
// to four places, is the filament sum plus Rosa's correction over the
// current sheet's mu0 pi a² n² / l.
TEST(FilamentInductance, WithRosasCorrectionGivesNagaokasCoefficients) {
  struct Case {
    double diameterOverLength, coefficient;
  };
  const Case published[] = {{0.1, 0.9588}, {0.2, 0.9201}, {0.5, 0.8181}, {1, 0.6884},
                            {2, 0.5255},   {4, 0.3654},   {5, 0.3198},   {10, 0.2033}};
  const long long turns = 1000;
  const double wireMm = 0.1, lengthM = static_cast<double>(turns) * wireMm / 1000;
  for (const Case& c : published) {
    const double diameterM = c.diameterOverLength * lengthM, a = diameterM / 2;
    const double filamentHenry = InductanceMicrohenry(CloseWound(diameterM * 1000, wireMm, turns)) * 1e-6;
    const double sheetHenry = filamentHenry + RosaCorrectionHenry(a, turns, wireMm / 1000, wireMm / 1000);
    const double n = static_cast<double>(turns);
    const double coefficient = sheetHenry / (kMagneticConstant * std::numbers::pi * a * a * n * n / lengthM);
    EXPECT_NEAR(coefficient, c.coefficient, 0.00005 + 1e-6) << "D/l = " << c.diameterOverLength;
  }
}

// Wheeler: L = a² n² / (9a + 10l) uH, a and l in inches, within 1 % for coils
// longer than 0.8 a.
TEST(FilamentInductance, WithRosasCorrectionMeetsWheelersFormula) {
  struct Case {
    double turnDiameterMm, wireMm;
    long long turns;
  };
  const Case cases[] = {{20, 1, 50}, {10, 0.5, 200}, {51, 0.3, 400}, {8, 0.2, 30}};
  for (const Case& c : cases) {
    const double aM = c.turnDiameterMm / 2000, lM = static_cast<double>(c.turns) * c.wireMm / 1000;
    const double microhenry = InductanceMicrohenry(CloseWound(c.turnDiameterMm, c.wireMm, c.turns)) +
                              RosaCorrectionHenry(aM, c.turns, c.wireMm / 1000, c.wireMm / 1000) * 1e6;
    const double a = aM / 0.0254, l = lM / 0.0254, n = static_cast<double>(c.turns);
    const double wheeler = a * a * n * n / (9 * a + 10 * l);
    EXPECT_NEAR(microhenry, wheeler, 0.01 * wheeler) << c.turnDiameterMm << " mm, " << c.turns << " turns";
  }
}

// Wheeler's formula for a coil of many layers, L = 0.8 a² n² / (6a + 9l + 10c)
// uH with a the mean radius, l the length and c the depth of the winding in
// inches, within about 1 % where the three terms are of one size.
TEST(FilamentInductance, MeetsWheelersMultilayerFormula) {
  struct Case {
    double formerMm, wireMm;
    long long turnsPerLayer, layers;
  };
  const Case cases[] = {{21, 0.2, 50, 45}, {20, 0.5, 40, 16}, {10, 0.1, 100, 30}, {40, 1, 20, 8}};
  for (const Case& c : cases) {
    const long long turns = c.turnsPerLayer * c.layers;
    const double microhenry = InductanceMicrohenry({c.formerMm, c.wireMm, turns, c.turnsPerLayer, c.wireMm});
    const double depthMm = static_cast<double>(c.layers) * c.wireMm;
    const double a = (c.formerMm + depthMm) / 2 / 25.4, depth = depthMm / 25.4;
    const double l = static_cast<double>(c.turnsPerLayer) * c.wireMm / 25.4, n = static_cast<double>(turns);
    const double wheeler = 0.8 * a * a * n * n / (6 * a + 9 * l + 10 * depth);
    EXPECT_NEAR(microhenry, wheeler, 0.01 * wheeler) << c.formerMm << " mm, " << c.layers << " layers";
  }
}

// Every ordered pair of turns, each placed where the layout puts it.
double PlainSumMicrohenry(const WindingLayout& w) {
  struct Turn {
    double radiusM, zM;
  };
  std::vector<Turn> turns;
  for (long long t = 0; t < w.turns; ++t) {
    const long long layer = t / w.turnsPerLayer + 1, j = t % w.turnsPerLayer;
    turns.push_back({(w.formerDiameterMm + static_cast<double>(2 * layer - 1) * w.wireMm) / 2000,
                     (static_cast<double>(j) + 0.5) * w.pitchMm / 1000});
  }
  double henry = 0;
  for (const Turn& x : turns) {
    for (const Turn& y : turns) {
      henry += &x == &y ? RingSelfInductanceHenry(x.radiusM, w.wireMm / 2000)
                        : MutualInductanceHenry(x.radiusM, y.radiusM, std::abs(x.zM - y.zM));
    }
  }
  return henry * 1e6;
}

TEST(FilamentInductance, GroupedSumEqualsThePlainSumOverEveryPair) {
  const WindingLayout layouts[] = {
      {20, 1, 1, 1, 1},        // one turn
      {20, 1, 25, 25, 1},      // one layer wound close
      {20, 1, 20, 20, 1.25},   // one layer spread out
      {10, 0.5, 40, 10, 0.5},  // four full layers
      {10, 0.5, 47, 10, 0.5},  // a partial fifth layer
      {0, 0.5, 31, 30, 0.5},   // one turn on the second layer, a former of no thickness
      {30, 2, 23, 4, 2},       // more layers than turns on a layer
  };
  for (const WindingLayout& w : layouts) {
    const double expected = PlainSumMicrohenry(w);
    EXPECT_NEAR(InductanceMicrohenry(w), expected, 1e-12 * expected)
        << w.turns << " turns, " << w.turnsPerLayer;
  }
}

// Every way of laying up to 24 turns in layers of 1 to 7, the last layer
// full or holding any part of one.
TEST(FilamentInductance, GroupedSumEqualsThePlainSumForEveryLayoutOfAFewTurns) {
  for (long long turns = 1; turns <= 24; ++turns) {
    for (long long perLayer = 1; perLayer <= 7; ++perLayer) {
      const WindingLayout w{8, 0.7, turns, perLayer, perLayer % 2 == 0 ? 0.7 : 0.9};
      const double expected = PlainSumMicrohenry(w);
      EXPECT_NEAR(InductanceMicrohenry(w), expected, 1e-12 * expected) << turns << " turns, " << perLayer;
    }
  }
}

TEST(FilamentInductance, OneTurnIsTheRingsOwnInductance) {
  EXPECT_DOUBLE_EQ(InductanceMicrohenry({19, 1, 1, 1, 1}), RingSelfInductanceHenry(0.01, 0.0005) * 1e6);
}

TEST(FilamentInductance, LayoutThatCannotBeWoundGivesNotANumber) {
  const WindingLayout wound{20, 1, 20, 20, 1.25};
  EXPECT_FALSE(std::isnan(InductanceMicrohenry(wound)));
  const WindingLayout broken[] = {{20, 1, 0, 20, 1.25}, {20, 1, 20, 0, 1.25}, {20, 0, 20, 20, 1.25},
                                  {20, 1, 20, 20, 0},   {20, -1, 20, 20, 1},  {-5, 1, 20, 20, 1},
                                  {20, 1, -3, 20, 1}};
  for (const WindingLayout& w : broken) EXPECT_TRUE(std::isnan(InductanceMicrohenry(w)));
}

}  // namespace
