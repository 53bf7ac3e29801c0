// The screens the calculator's flow moves between, and the continue prompt
// that ends every calculation's screen.
#pragma once

enum class CalcScreen {
  MainMenu,
  ShapeMenu,
  SameLengthShape,    // single layer, length equal to the diameter
  DoubleLengthShape,  // single layer, length twice the diameter
  ChosenLengthShape,  // single layer, length chosen between d/2 and 10 d
  Multilayer,
  ShortCoil,
  End,  // the choice "0": the program ends
};

// "ENTER X CONTINUARE" on row 20, then one key.
void ContinuePrompt();
