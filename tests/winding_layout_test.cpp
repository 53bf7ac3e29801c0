// How a winding given by its turns, former, wire and length is laid, and the
// plan of layers a person winds by.
#include "winding/winding_layout.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks by small worked numbers how a winding is laid and measured. LayoutOfWinding turns
// centimetre sizes and a wire in millimetres into a layout in millimetres, from which
// WindingLengthMm gives the length and PlanOf the layers; TurnsThatFit is also tested alone.
TEST(WindingLayout, LaysTheTurnsAsTheLengthAllows) {
  struct Case {
    const char* what;
    long long turns;
    double diameterCm, wireMm;
    std::optional<double> lengthCm;
    long long turnsPerLayer;
    double pitchMm;
  };
  // 2.5 cm holds 25 turns of 1 mm wire: 20 turns spread to a pitch of 25 / 20 = 1.25 mm, while 26
  // need layers of 25 at 1 mm. In doubles 0.3 / 0.1 is 2.9999999999999996, yet 30 turns must fit.
  const Case cases[] = {
      {"no length: one layer wound close", 20, 2, 1, std::nullopt, 20, 1},
      {"fewer turns than fit: spread evenly", 20, 2, 1, 2.5, 20, 1.25},
      {"as many as fit: one layer, close", 25, 2, 1, 2.5, 25, 1},
      {"one more: layers at the wire's pitch", 26, 2, 1, 2.5, 25, 1},
      {"part of a turn left over is no turn", 100, 1, 0.7, 1, 14, 0.7},
      {"a quotient a hair below a whole number", 31, 1, 0.1, 0.3, 30, 0.1},
      {"the same hair, one layer", 30, 1, 0.1, 0.3, 30, 0.3 / 30 * 10},
  };
  for (const Case& c : cases) {
    const WindingLayout w = LayoutOfWinding(c.turns, c.diameterCm, c.wireMm, c.lengthCm);
    EXPECT_EQ(w.formerDiameterMm, 10 * c.diameterCm) << c.what;
    EXPECT_EQ(w.wireMm, c.wireMm) << c.what;
    EXPECT_EQ(w.turns, c.turns) << c.what;
    EXPECT_EQ(w.turnsPerLayer, c.turnsPerLayer) << c.what;
    // The pitch may come from a division, so it is allowed a few units of rounding; the fields
    // above must match exactly.
    EXPECT_DOUBLE_EQ(w.pitchMm, c.pitchMm) << c.what;
  }
}

TEST(WindingLayout, LengthIsTheLongestLayersTurnsAtThePitch) {
  EXPECT_DOUBLE_EQ(WindingLengthMm(LayoutOfWinding(20, 2, 1, 2.5)), 25);           // spread over the length
  EXPECT_DOUBLE_EQ(WindingLengthMm(LayoutOfWinding(20, 2, 1, std::nullopt)), 20);  // wound close
  EXPECT_DOUBLE_EQ(WindingLengthMm(LayoutOfWinding(26, 2, 1, 2.59)), 25);          // full layers of 25
  // The only layer has 7 turns, so the length is 7 * 0.5 = 3.5 mm, not the 10 mm of a full layer.
  EXPECT_DOUBLE_EQ(WindingLengthMm({20, 0.5, 7, 20, 0.5}), 3.5);  // fewer turns than a layer holds
}

TEST(WindingLayout, TurnsThatFitAreTheWholePartOfTheQuotient) {
  EXPECT_EQ(TurnsThatFit(2.5, 1), 25);
  EXPECT_EQ(TurnsThatFit(2.59, 1), 25);
  EXPECT_EQ(TurnsThatFit(0.3, 0.1), 30);
  EXPECT_EQ(TurnsThatFit(0.7, 0.1), 70);
  EXPECT_EQ(TurnsThatFit(0.05, 1), 0);
  // The quotient overflows to infinity, and the count must stop at the largest long long.
  EXPECT_EQ(TurnsThatFit(1e300, 1e-300), 0x7fffffffffffffffLL);
}

TEST(LayerPlan, CountsTheLayersAndTheLastOne) {
  struct Case {
    WindingLayout layout;
    long long layers, lastLayerTurns;
    double outerDiameterMm;
  };
  // Each layer adds two wires to the diameter: 51 turns at 25 a layer make 3 layers, the last of 1
  // turn, and 20 + 2 * 3 * 1 = 26 mm. With 50 turns the last layer is full and counts 25, not 0.
  const Case cases[] = {
      {{20, 1, 20, 20, 1.25}, 1, 20, 22},
      {{20, 1, 50, 25, 1}, 2, 25, 24},
      {{20, 1, 51, 25, 1}, 3, 1, 26},
      {{10, 0.5, 7, 1, 0.5}, 7, 1, 17},
  };
  for (const Case& c : cases) {
    const LayerPlan plan = PlanOf(c.layout);
    EXPECT_EQ(plan.turnsPerLayer, c.layout.turnsPerLayer);
    EXPECT_EQ(plan.layers, c.layers) << c.layout.turns;
    EXPECT_EQ(plan.lastLayerTurns, c.lastLayerTurns) << c.layout.turns;
    EXPECT_DOUBLE_EQ(plan.outerDiameterMm, c.outerDiameterMm) << c.layout.turns;
    EXPECT_EQ(plan.pitchMm, c.layout.pitchMm);
  }
}

}  // namespace
