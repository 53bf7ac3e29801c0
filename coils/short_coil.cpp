// A short coil of one or more layers: L = D² N² / (45 D + 100 l), L in
// microhenry, D and l in centimetres, solved for the total turns N.
#include "coils/calculations.h"
#include "coils/statements.h"
#include "console/prompted_input.h"
#include "console/screen.h"

// The segment of this file's statements, the first half of their code locations.
constexpr CodeSegment kSegment{0xCFCA};

namespace {

constexpr LayeredLines kResults{" Numero di spire totali ",
                                " spire + le restanti.",
                                kSegment,
                                {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B}};

}  // namespace

void ComputeShortCoil(CalcState& s) {
  // Turns side by side along the wanted length, halves rounded up.
  Let(
      s.turnsPerLayer,
      [&] { return WholePart(Load(s.coilLength) * Constant(10) / Load(s.wireDiameter) + Constant(0.5f)); },
      At(kSegment, 0x000A));
  // The recommended length: what those turns fill.
  Let(
      s.coilLength, [&] { return Load(s.turnsPerLayer) * Load(s.wireDiameter) / Constant(10); },
      At(kSegment, 0x000D));
  Let(
      s.totalTurns,
      [&] {
        return SquareRoot((Constant(0.45f) * Load(s.formerDiameter) + Load(s.coilLength)) /
                          Square(Load(s.formerDiameter)) * Constant(100) * Load(s.inductance));
      },
      At(kSegment, 0x000E));
  Let(
      s.totalTurns, [&] { return WholePart(Load(s.totalTurns) + Constant(0.5f)); }, At(kSegment, 0x0012));
  Let(
      s.layerCount, [&] { return WholePart(Load(s.totalTurns) / Load(s.turnsPerLayer)); },
      At(kSegment, 0x0013));
}

void WriteShortCoilResults(const CalcState& s, const ResultOutput& out) {
  WriteLayeredResults(s, kResults, out);
}

CalcScreen ShortCoil(CalcState& s, ErrorTrap& trap) {
  ClearScreen(At(kSegment, 0x0017));
  PromptedInput(" Valore induttanza in micro Henry (> 20uH) ", s.inductance, At(kSegment, 0x0018));
  PromptedInput(" Valore diametro supporto in cm (max 3 l) ", s.formerDiameter, At(kSegment, 0x0019));
  PrintText(" Lunghezza desiderata (max ", false, At(kSegment, 0x001A));
  PrintNumber(s.formerDiameter, false, At(kSegment, 0x001B));
  PromptedInput(" cm)", s.coilLength, At(kSegment, 0x001C));
  PromptedInput(" Diametro del filo smaltato in mm ", s.wireDiameter, At(kSegment, 0x001D));
  ArmErrorTrap(trap);
  ComputeShortCoil(s);
  PrintText("", true, At(kSegment, 0x0020));
  WriteShortCoilResults(s, kScreenResults);
  ContinuePrompt();
  return CalcScreen::MainMenu;
}
