// The calculator's screens and the flow between them.
#pragma once

#include "coils/calc_state.h"
#include "coils/error_trap.h"

// The screens the flow moves between.
enum class Screen {
  MainMenu,
  ShapeMenu,
  SameLengthShape,    // single layer, length equal to the diameter
  DoubleLengthShape,  // single layer, length twice the diameter
  ChosenLengthShape,  // single layer, length chosen between d/2 and 10 d
  Multilayer,
  ShortCoil,
};

// The main menu's screen, up to its prompt.
void DrawMainMenu();

Screen MainMenu(CalcState& state);
Screen ShapeMenu(CalcState& state);

// "ENTER X CONTINUARE" on row 20, then one key.
void ContinuePrompt();

// Runs the calculator from the main menu until the program ends (by throwing
// ProgramExit). Run-time errors are taken here: by the trap once it is armed,
// else by the error report.
[[noreturn]] void RunCalculator();
