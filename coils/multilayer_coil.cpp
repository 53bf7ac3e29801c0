// A multilayer coil (Wheeler): L = 0.315 A² N² / (6 A + 9 l + T), with L in
// microhenry, the mean radius A and the length l in centimetres and the
// build-up T in millimetres. The winding is built up layer by layer until the
// layers wound hold the turns computed for them.
#include <bit>
#include <cstdint>

#include "coils/calculations.h"
#include "coils/statements.h"
#include "console/prompted_input.h"
#include "console/screen.h"

// The faults of the layer loop are tested where they can happen, and nowhere
// else: the values come from stored numbers through so few operations that
// the bounds of their magnitudes, which the arithmetic's types carry, show
// that no sum, product or quotient can leave the extended range. What is
// left to test in a pass: each store (beyond single precision), the divisor
// A² x 0.315 (0 for a mean radius of 0), the value under the square root,
// and the turns per layer as the divisor of the comparison; and the guard
// against a winding that stops growing. An error raised in a statement carries
// that statement's code location, as ever.
//
// The code location of a statement is its line in this file: the screen's
// statements below, whose errors can be reported, stay on the lines that
// they have always had.
void ComputeMultilayer(CalcState& s) {
  // Whole turns that fit along the wanted length, rounded down.
  Let(s.turnsPerLayer, [&] { return WholePart(Load(s.coilLength) * Constant(10) / Load(s.wireDiameter)); });
  Let(s.coilLength, [&] { return Load(s.turnsPerLayer) * Load(s.wireDiameter) / Constant(10); });
  Let(s.formerRadius, [&] { return Load(s.formerDiameter) / Constant(2); });
  Let(s.buildUp, [&] { return Constant(0); });
  Let(s.layerCount, [&] { return Constant(0); });
  for (;;) {
    const std::uint32_t lastLayerCount = std::bit_cast<std::uint32_t>(s.layerCount);
    const std::uint32_t lastBuildUp = std::bit_cast<std::uint32_t>(s.buildUp);
    Let(s.buildUp, [&] { return Load(s.buildUp) + Load(s.wireDiameter); });
    Let(s.meanRadius, [&] { return Load(s.buildUp) / Constant(20) + Load(s.formerRadius); });
    Let(s.layerCount, [&] { return Load(s.layerCount) + Constant(1); });
    // Once single precision stops the winding from growing, every pass would
    // be the same as the last one, and the loop would never end. The mean
    // radius follows from the build-up, so the layer count and the build-up
    // tell; the first pass always takes the layer count from 0 to 1.
    if (std::bit_cast<std::uint32_t>(s.layerCount) == lastLayerCount &&
        std::bit_cast<std::uint32_t>(s.buildUp) == lastBuildUp)
      Fail(kOverflow);
    Let(s.totalTurns, [&] {
      return SquareRoot(
          (Constant(9) * Load(s.coilLength) + Constant(6) * Load(s.meanRadius) + Load(s.buildUp)) /
          (Square(Load(s.meanRadius)) * Constant(0.315f)) * Load(s.inductance));
    });
    if (!Check([&] { return Greater(Load(s.totalTurns) / Load(s.turnsPerLayer), Load(s.layerCount)); }))
      break;
  }
  Let(s.totalTurns, [&] { return WholePart(Load(s.totalTurns) + Constant(0.5f)); });
  Let(s.layerCount, [&] { return WholePart(Load(s.totalTurns) / Load(s.turnsPerLayer)); });
}

CalcScreen MultilayerCoil(CalcState& s, ErrorTrap& trap) {
  ClearScreen();
  PromptedInput(" Valore induttanza in micro Henry (> 20uH) ", s.inductance);
  PromptedInput(" Valore diametro supporto in cm ", s.formerDiameter);
  PrintText(" Lunghezza desiderata (max ", false);
  PrintValue([&] { return Load(s.formerDiameter) * Constant(1.5f); }, false);
  PromptedInput(" cm)", s.coilLength);
  PromptedInput(" Diametro del filo smaltato in mm ", s.wireDiameter);
  ArmErrorTrap(trap);
  ComputeMultilayer(s);
  PrintText("", true);
  PrintText(" Numero spire totali ", false);
  PrintNumber(s.totalTurns, true);
  PrintText(" Lunghezza consigliata ", false);
  PrintValue([&] { return Load(s.coilLength) * Constant(10); }, false);
  PrintText(" mm", true);
  if (Check([&] { return Greater(Load(s.layerCount), Constant(0)); })) {
    PrintText(" Numero ", false);
    PrintNumber(s.layerCount, false);
    PrintText(" strati da ", false);
    PrintNumber(s.turnsPerLayer, false);
    PrintText(" spire + le restanti", true);
  }
  ContinuePrompt();
  return CalcScreen::MainMenu;
}
