// The computing steps of the four coil calculations: for given inputs, the
// turns, wire, lengths and layers they store, or the error that abandons them.
#include "coils/calculations.h"

#include <gtest/gtest.h>

#include <functional>

#include "coils/calc_state.h"
#include "console/arithmetic.h"
#include "console/run_time_error.h"

namespace {

// Runs a calculation; the error number it raises, or 0.
int ErrorOf(const std::function<void()>& compute) {
  try {
    compute();
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

// The recommended length in millimetres, as the result screen prints it.
float LengthInMillimetres(const CalcState& s) { return Store(Load(s.coilLength) * Load(10.0f)); }

struct LayeredCase {
  float inductance, formerDiameter, coilLength, wireDiameter;
  int error;  // 0: the results below
  float turnsPerLayer, lengthMm, totalTurns, layerCount;
  float passes;  // multilayer only: layers wound by the loop; 0 when not checked
};

LayeredCase Gives(float l, float d, float length, float w, float s, float mm, float n, float k,
                  float passes = 0) {
  return {l, d, length, w, 0, s, mm, n, k, passes};
}

LayeredCase Fails(float l, float d, float length, float w, int error) {
  return {l, d, length, w, error, 0, 0, 0, 0, 0};
}

void ExpectLayered(const LayeredCase& c, void (*compute)(CalcState&)) {
  SCOPED_TRACE(testing::Message() << "inductance " << c.inductance << ", diameter " << c.formerDiameter
                                  << ", length " << c.coilLength << ", wire " << c.wireDiameter);
  CalcState s;
  s.inductance = c.inductance;
  s.formerDiameter = c.formerDiameter;
  s.coilLength = c.coilLength;
  s.wireDiameter = c.wireDiameter;
  const int error = ErrorOf([&] { compute(s); });
  EXPECT_EQ(error, c.error);
  if (c.error != 0 || error != 0) return;
  EXPECT_EQ(s.turnsPerLayer, c.turnsPerLayer);
  EXPECT_EQ(LengthInMillimetres(s), c.lengthMm);
  EXPECT_EQ(s.totalTurns, c.totalTurns);
  EXPECT_EQ(s.layerCount, c.layerCount);
  if (c.passes != 0) {
    EXPECT_EQ(s.buildUp, Store(Load(c.passes) * Load(c.wireDiameter))) << "passes";
  }
}

TEST(ShortCoil, GivesTurnsLengthAndLayers) {
  const LayeredCase cases[] = {
      Gives(100, 2, 1, 0.5f, 20, 10, 69, 3),
      // l x 10 / w is just below 100; the 0.5 added makes it 100.
      Gives(100, 2, 3, 0.3f, 100, 30, 99, 0),
      Gives(100, 2, 1.24f, 0.5f, 25, 12.5f, 73, 2),
      Gives(5, 1, 1, 0.5f, 20, 10, 27, 1),
      // Length and wire of opposite signs: no fault, the layer count negative.
      Gives(100, 2, 1, -0.5f, -20, 10, 69, -4),
      Fails(100, 2, 1, 0, 11),
      Fails(100, 2, 0, 0, 6),
      Fails(100, 0, 1, 0.5f, 11),
      Fails(100, 0, 0, 0.5f, 6),
      Fails(-100, 2, 1, 0.5f, 5),
      // No turn fits: 47 turns divided by 0 turns per layer.
      Fails(100, 2, 0.01f, 0.5f, 11),
      Fails(0, 2, 0.01f, 0.5f, 6),
      Fails(3E38f, 1E-30f, 1, 0.5f, 6),
  };
  for (const LayeredCase& c : cases) ExpectLayered(c, ComputeShortCoil);
}

TEST(ShortCoil, TurnsAreStoredBeforeTheLayerCountFails) {
  CalcState s;
  s.inductance = 100;
  s.formerDiameter = 2;
  s.coilLength = 0.01f;
  s.wireDiameter = 0.5f;
  EXPECT_EQ(ErrorOf([&] { ComputeShortCoil(s); }), 11);
  EXPECT_EQ(s.turnsPerLayer, 0.0f);
  EXPECT_EQ(s.coilLength, 0.0f);
  EXPECT_EQ(s.totalTurns, 47.0f);
}

TEST(Multilayer, BuildsLayersUntilTheyHoldTheTurns) {
  const LayeredCase cases[] = {
      Gives(1000, 2, 3, 0.5f, 60, 30, 298, 4, 6),
      // l x 10 / w is just below 100 and is rounded down.
      Gives(1000, 2, 3, 0.3f, 99, 29.7f, 311, 3, 4),
      Gives(1000, 3, 2, 0.4f, 49, 19.6f, 191, 3, 4),
      Gives(20, 1, 2, 0.5f, 40, 20, 68, 1, 2),
      Gives(1, 2, 3, 0.5f, 60, 30, 10, 0, 1),
      // A bare former of diameter 0 is no fault.
      Gives(100, 0, 1, 0.5f, 20, 10, 229, 11, 13),
      // A negative S ends the loop after one pass.
      Gives(1000, 2, 3, -0.5f, -60, 30, 329, -6, 1),
      Fails(1000, 2, 3, 0, 11),
      Fails(1000, 2, 0, 0, 6),
      Fails(1000, 2, 0.01f, 0.5f, 11),
      Fails(0, 2, 0.01f, 0.5f, 6),
      Fails(-1000, 2, 3, 0.5f, 5),
      // The build-up cancels the negative radius in the first pass.
      Fails(1000, -0.5f, 3, 5, 11),
      Fails(3E38f, 0, 3, 1E-20f, 6),
      // The build-up and the layer count stop growing at 2^24: a pass that
      // stores what the one before stored ends the calculation.
      Fails(1E20f, 1, 0.1f, 1, 6),
  };
  for (const LayeredCase& c : cases) ExpectLayered(c, ComputeMultilayer);
}

TEST(Multilayer, StartsEachBuildUpFromTheBareFormer) {
  CalcState s;
  s.buildUp = 12345;
  s.layerCount = 77;
  s.meanRadius = 9;
  s.inductance = 1000;
  s.formerDiameter = 2;
  s.coilLength = 3;
  s.wireDiameter = 0.5f;
  ComputeMultilayer(s);
  EXPECT_EQ(s.buildUp, 3.0f);
  EXPECT_EQ(s.totalTurns, 298.0f);
  EXPECT_EQ(s.layerCount, 4.0f);
}

TEST(FixedRatio, GivesTurnsAndWire) {
  struct Case {
    const FixedShape* shape;
    float inductance, formerDiameter;
    int error;
    float totalTurns, wireDiameter;
  };
  const FixedShape* same = &kSameLengthShape;
  const FixedShape* twice = &kDoubleLengthShape;
  const Case cases[] = {
      {same, 10, 1, 0, 39, 0.26f},
      {same, 100, 2, 0, 86, 0.23f},
      {same, 1, 1, 0, 12, 0.83f},
      // The root 1.5 is rounded up.
      {same, 2.25f, 149, 0, 2, 745},
      // D x 10 / N is stored just below 0.345 and gives 0.34.
      {same, 231.5f, 3.45f, 0, 100, 0.34f},
      {same, 0.01f, 10, 11, 0, 0},
      {same, 10, 0, 11, 0, 0},
      {same, 0, 0, 6, 0, 0},
      {same, -10, 1, 5, 0, 0},
      {same, 10, -1, 5, 0, 0},
      {same, 3E38f, 1E-38f, 6, 0, 0},
      // Twice as long as the diameter: 248, and the turns fill 2 D.
      {twice, 10, 1, 0, 50, 0.4f},
      {twice, 100, 2, 0, 111, 0.36f},
      {twice, 0.01f, 10, 11, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape constant " << c.shape->shapeConstant << ", inductance "
                                    << c.inductance << ", diameter " << c.formerDiameter);
    CalcState s;
    s.inductance = c.inductance;
    s.formerDiameter = c.formerDiameter;
    const int error = ErrorOf([&] { ComputeFixedRatio(s, *c.shape); });
    EXPECT_EQ(error, c.error);
    if (c.error != 0 || error != 0) continue;
    EXPECT_EQ(s.totalTurns, c.totalTurns);
    EXPECT_EQ(s.wireDiameter, c.wireDiameter);
  }
}

TEST(ChosenLength, TableHoldsTheCoefficientsAndAnEmptyLastSlot) {
  CalcState s;
  s.nagaokaTable.fill(-1);
  LoadNagaokaTable(s);
  EXPECT_EQ(s.nagaokaTable[0], 1.0f);
  EXPECT_EQ(s.nagaokaTable[1], 0.959f);
  EXPECT_EQ(s.nagaokaTable[5], 0.818f);
  EXPECT_EQ(s.nagaokaTable[10], 0.688f);
  EXPECT_EQ(s.nagaokaTable[20], 0.526f);
  EXPECT_EQ(s.nagaokaTable[21], -1.0f);
}

TEST(ChosenLength, InterpolatesTheCoefficientAndGivesTurnsAndWire) {
  struct Case {
    float inductance, formerDiameter, coilLength;
    int error;
    float ratio, ratioIndex;
    float coefficient, tolerance;  // tolerance 0: exactly
    float totalTurns, wireDiameter;
  };
  const Case cases[] = {
      {10, 1, 2, 0, 5, 5, 0.818f, 0, 50, 0.4f},
      {10, 1, 3, 0, 10.0f / 3.0f, 3, 0.87267f, 1E-5f, 59, 0.51f},
      {5, 1.5f, 4, 0, 3.75f, 3, 0.8585f, 1E-6f, 32, 1.25f},
      {10, 1, 1, 0, 10, 10, 0.688f, 0, 38, 0.26f},
      // The ends of the range keep the coefficients of slots 1 and 20.
      {10, 1, 10, 0, 1, 1, 0.959f, 0, 103, 0.97f},
      {10, 1, 0.5f, 0, 20, 20, 0.526f, 0, 31, 0.16f},
      {10, 0.7f, 0.35f, 0, 20, 20, 0.526f, 0, 37, 0.09f},
      // Exactly 10 d, typed: the ratio a hair below 1, or 1 over a whole part of 0.
      {10, 0.01f, 0.1f, 0, 0.99999994f, 0, 0.959f, 1E-6f, 1028, 0},
      {10, 0.7f, 7, 0, 1, 0, 0.959f, 1E-6f, 123, 0.57f},
      // Longer than 10 d: between the endless coil's 1 and 0.959.
      {10, 1, 20, 0, 0.5f, 0, 0.9795f, 1E-6f, 144, 1.39f},
      {10, 1, 0, 11, 0, 0, 0, 0, 0, 0},
      {10, 0, 2, 11, 0, 0, 0, 0, 0, 0},
      // Shorter than d / 2: no coefficient in the table.
      {10, 1, 0.4f, 9, 0, 0, 0, 0, 0, 0},
      {10, 1, 0.49f, 9, 0, 0, 0, 0, 0, 0},
      {10, 1, -2, 9, 0, 0, 0, 0, 0, 0},
      // A negative diameter and length past d / 2: the ratio is above 20 all the same.
      {-10, -1, -0.49f, 9, 0, 0, 0, 0, 0, 0},
      {-10, 1, 2, 5, 0, 0, 0, 0, 0, 0},
      {1E-10f, 1, 2, 11, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "inductance " << c.inductance << ", diameter " << c.formerDiameter
                                    << ", length " << c.coilLength);
    CalcState s;
    LoadNagaokaTable(s);
    s.inductance = c.inductance;
    s.formerDiameter = c.formerDiameter;
    s.coilLength = c.coilLength;
    const int error = ErrorOf([&] { ComputeChosenLength(s); });
    EXPECT_EQ(error, c.error);
    if (c.error != 0 || error != 0) continue;
    EXPECT_EQ(s.ratio, c.ratio);
    EXPECT_EQ(s.ratioIndex, c.ratioIndex);
    if (c.tolerance == 0) {
      EXPECT_EQ(s.coefficient, c.coefficient);
    } else {
      EXPECT_NEAR(s.coefficient, c.coefficient, c.tolerance);
    }
    EXPECT_EQ(s.totalTurns, c.totalTurns);
    EXPECT_EQ(s.wireDiameter, c.wireDiameter);
  }
}

}  // namespace
