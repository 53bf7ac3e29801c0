// Single-layer coils of a fixed ratio of length to diameter. The shape
// constant folds the ratio and its Nagaoka coefficient into one number:
// about 100 / (k x 0.987) per unit of length over diameter, with k = 0.688
// for l = d (149) and k = 0.818 for l = 2 d (248). The wire is the one whose
// turns, side by side, fill the coil's length.
#include "coils/calculations.h"
#include "coils/statements.h"
#include "console/prompted_input.h"
#include "console/screen.h"

void ComputeFixedRatio(CalcState& s, const FixedShape& shape) {
  Let(s.totalTurns, [&] {
    return SquareRoot(Constant(shape.shapeConstant) * Load(s.inductance) / Load(s.formerDiameter));
  });
  Let(s.totalTurns, [&] { return WholePart(Load(s.totalTurns) + Constant(0.5f)); });
  Let(s.wireDiameter,
      [&] { return Load(s.formerDiameter) * Constant(shape.lengthPerDiameter) / Load(s.totalTurns); });
  // Hundredths of a millimetre, halves up.
  Let(s.wireDiameter,
      [&] { return WholePart(Load(s.wireDiameter) * Constant(100) + Constant(0.5f)) / Constant(100); });
}

CalcScreen FixedRatioCoil(CalcState& s, ErrorTrap& trap, const FixedShape& shape) {
  PromptedInput(" Valore induttanza in micro Henry ", s.inductance);
  PromptedInput(" Valore diametro supporto in cm ", s.formerDiameter);
  ArmErrorTrap(trap);
  ComputeFixedRatio(s, shape);
  PrintText("", true);
  PrintText("Totale spire ", false);
  PrintNumber(s.totalTurns, true);
  PrintText("Diametro filo smaltato ", false);
  PrintNumber(s.wireDiameter, false);
  PrintText(" mm", true);
  ContinuePrompt();
  return CalcScreen::ShapeMenu;
}
