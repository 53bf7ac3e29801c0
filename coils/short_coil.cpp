// A short coil of one or more layers: L = D² N² / (45 D + 100 l), L in
// microhenry, D and l in centimetres, solved for the total turns N.
#include "coils/calculations.h"
#include "coils/statements.h"
#include "console/prompted_input.h"
#include "console/screen.h"

void ComputeShortCoil(CalcState& s) {
  // Turns side by side along the wanted length, halves rounded up.
  Let(s.turnsPerLayer,
      [&] { return WholePart(Load(s.coilLength) * Constant(10) / Load(s.wireDiameter) + Constant(0.5f)); });
  // The recommended length: what those turns fill.
  Let(s.coilLength, [&] { return Load(s.turnsPerLayer) * Load(s.wireDiameter) / Constant(10); });
  Let(s.totalTurns, [&] {
    return SquareRoot((Constant(0.45f) * Load(s.formerDiameter) + Load(s.coilLength)) /
                      Power(Load(s.formerDiameter), Constant(2)) * Constant(100) * Load(s.inductance));
  });
  Let(s.totalTurns, [&] { return WholePart(Load(s.totalTurns) + Constant(0.5f)); });
  Let(s.layerCount, [&] { return WholePart(Load(s.totalTurns) / Load(s.turnsPerLayer)); });
}

CalcScreen ShortCoil(CalcState& s, ErrorTrap& trap) {
  ClearScreen();
  PromptedInput(" Valore induttanza in micro Henry (> 20uH) ", s.inductance);
  PromptedInput(" Valore diametro supporto in cm (max 3 l) ", s.formerDiameter);
  PrintText(" Lunghezza desiderata (max ", false);
  PrintNumber(s.formerDiameter, false);
  PromptedInput(" cm)", s.coilLength);
  PromptedInput(" Diametro del filo smaltato in mm ", s.wireDiameter);
  ArmErrorTrap(trap);
  ComputeShortCoil(s);
  PrintText("", true);
  PrintText(" Numero di spire totali ", false);
  PrintNumber(s.totalTurns, true);
  PrintText(" Lunghezza consigliata ", false);
  PrintValue([&] { return Load(s.coilLength) * Constant(10); }, false);
  PrintText(" mm", true);
  if (Check([&] { return Greater(Load(s.layerCount), Constant(0)); })) {
    PrintText(" Numero ", false);
    PrintNumber(s.layerCount, false);
    PrintText(" strati da ", false);
    PrintNumber(s.turnsPerLayer, false);
    PrintText(" spire + le restanti.", true);
  }
  ContinuePrompt();
  return CalcScreen::MainMenu;
}
