// The four coil calculations on the screen. Each prompts for its inputs, arms
// the trap, computes, prints its results, waits at the continue prompt and
// returns the screen that follows.
#pragma once

#include "coils/calc_state.h"
#include "coils/calculation_statements.h"
#include "coils/error_trap.h"
#include "coils/screens.h"

CalcScreen FixedRatioCoil(CalcState& state, ErrorTrap& trap, const FixedShape& shape);
CalcScreen ChosenLengthCoil(CalcState& state, ErrorTrap& trap);
CalcScreen MultilayerCoil(CalcState& state, ErrorTrap& trap);
CalcScreen ShortCoil(CalcState& state, ErrorTrap& trap);
