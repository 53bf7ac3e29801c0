// The calculator's screens and the flow between them.
#pragma once

#include "coils/calc_state.h"
#include "coils/error_trap.h"
#include "coils/screens.h"

// The main menu's screen, up to its prompt.
void DrawMainMenu();

CalcScreen MainMenu(CalcState& state);
CalcScreen ShapeMenu(CalcState& state);

// Runs the calculator from the main menu until the choice "0", which returns
// (every other end throws ProgramExit). Run-time errors are taken here: by the
// trap once it is armed, else by the error report.
void RunCalculator();
