// Single-layer coils of a fixed ratio of length to diameter. The shape
// constant folds the ratio and its Nagaoka coefficient into one number:
// about 100 / (k x 0.987) per unit of length over diameter, with k = 0.688
// for l = d (149) and k = 0.818 for l = 2 d (248). The wire is the one whose
// turns, side by side, fill the coil's length.
#include "coils/calculations.h"
#include "coils/statements.h"
#include "console/prompted_input.h"
#include "console/screen.h"

// The segment of this file's statements, the first half of their code locations.
constexpr CodeSegment kSegment{0x6B33};

namespace {

constexpr SingleLayerLines kResults{
    "Totale spire ", "Diametro filo smaltato ", kSegment, {0x1D, 0x1E, 0x1F, 0x20, 0x21}};

}  // namespace

void ComputeFixedRatio(CalcState& s, const FixedShape& shape) {
  Let(
      s.totalTurns,
      [&] { return SquareRoot(Constant(shape.shapeConstant) * Load(s.inductance) / Load(s.formerDiameter)); },
      At(kSegment, 0x000C));
  Let(
      s.totalTurns, [&] { return WholePart(Load(s.totalTurns) + Constant(0.5f)); }, At(kSegment, 0x000F));
  Let(
      s.wireDiameter,
      [&] { return Load(s.formerDiameter) * Constant(shape.lengthPerDiameter) / Load(s.totalTurns); },
      At(kSegment, 0x0010));
  // Hundredths of a millimetre, halves up.
  Let(
      s.wireDiameter,
      [&] { return WholePart(Load(s.wireDiameter) * Constant(100) + Constant(0.5f)) / Constant(100); },
      At(kSegment, 0x0013));
}

void WriteFixedRatioResults(const CalcState& s, const ResultOutput& out) {
  WriteSingleLayerResults(s, kResults, out);
}

CalcScreen FixedRatioCoil(CalcState& s, ErrorTrap& trap, const FixedShape& shape) {
  PromptedInput(" Valore induttanza in micro Henry ", s.inductance, At(kSegment, 0x0018));
  PromptedInput(" Valore diametro supporto in cm ", s.formerDiameter, At(kSegment, 0x0019));
  ArmErrorTrap(trap);
  ComputeFixedRatio(s, shape);
  PrintText("", true, At(kSegment, 0x001C));
  WriteFixedRatioResults(s, kScreenResults);
  ContinuePrompt();
  return CalcScreen::ShapeMenu;
}
