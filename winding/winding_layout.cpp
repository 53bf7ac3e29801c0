/*
 * Splits a winding's turns into layers with a pitch, and derives the winder's plan and the covered
 * length from that layout.
 */
#include "winding/winding_layout.h"

#include <algorithm>
#include <limits>

#include "winding/whole_numbers.h"

LayerPlan PlanOf(const WindingLayout& layout) {
  const long long perLayer = layout.turnsPerLayer;
  // Rounds up without forming turns + perLayer - 1, which could overflow: 25 turns at 10 a layer
  // give 24 / 10 + 1 = 3.
  const long long layers = (layout.turns - 1) / perLayer + 1;
  const double outer = layout.formerDiameterMm + 2 * static_cast<double>(layers) * layout.wireMm;
  return {perLayer, layers, layout.turns - (layers - 1) * perLayer, outer, layout.pitchMm};
}

double WindingLengthMm(const WindingLayout& layout) {
  // A lone layer may be partial: 6 turns at 10 a layer cover 6 pitches.
  return static_cast<double>(std::min(layout.turns, layout.turnsPerLayer)) * layout.pitchMm;
}

long long TurnsThatFit(double lengthCm, double wireMm) {
  const double quotient = 10 * lengthCm / wireMm;
  const double whole = FloorOf(quotient), above = whole + 1;
  const double turns = above - quotient <= 4 * std::numeric_limits<double>::epsilon() * above ? above : whole;
  // Negated so that not a number also gives 0 and never reaches the cast.
  if (!(turns >= 0)) return 0;
  // Beyond the range of the count, the most that it holds.
  if (!(turns < 0x1p63)) return std::numeric_limits<long long>::max();
  return static_cast<long long>(turns);
}

WindingLayout LayoutOfWinding(long long turns, double diameterCm, double wireMm,
                              std::optional<double> lengthCm) {
  const double formerMm = 10 * diameterCm;
  if (!lengthCm) return {formerMm, wireMm, turns, turns, wireMm};
  const long long fit = TurnsThatFit(*lengthCm, wireMm);
  if (turns <= fit) return {formerMm, wireMm, turns, turns, 10 * *lengthCm / static_cast<double>(turns)};
  // A fit of 0 here would make PlanOf divide by zero.
  return {formerMm, wireMm, turns, fit, wireMm};
}
