// The four coil calculations. Each prompts for its inputs, arms the trap,
// computes, prints its results, waits at the continue prompt and returns the
// screen that follows.
#pragma once

#include "coils/calc_state.h"
#include "coils/error_trap.h"
#include "coils/screens.h"

// The constants that fold a fixed ratio of length to diameter into one number,
// and the wire that makes the turns fill that length.
struct FixedShape {
  float shapeConstant;      // 149 for l = d, 248 for l = 2 d
  float lengthPerDiameter;  // ten times the coil length over the diameter, in mm per cm
};

inline constexpr FixedShape kSameLengthShape{149.0f, 10.0f};
inline constexpr FixedShape kDoubleLengthShape{248.0f, 20.0f};

CalcScreen FixedRatioCoil(CalcState& state, ErrorTrap& trap, const FixedShape& shape);
CalcScreen ChosenLengthCoil(CalcState& state, ErrorTrap& trap);
CalcScreen MultilayerCoil(CalcState& state, ErrorTrap& trap);
CalcScreen ShortCoil(CalcState& state, ErrorTrap& trap);

// The computing steps alone, without prompts or output, for the results of
// given inputs (used by the screens above).
void ComputeFixedRatio(CalcState& state, const FixedShape& shape);
void LoadNagaokaTable(CalcState& state);
void ComputeChosenLength(CalcState& state);
void ComputeMultilayer(CalcState& state);
void ComputeShortCoil(CalcState& state);
