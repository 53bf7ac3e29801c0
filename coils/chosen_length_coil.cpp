// A single-layer coil of chosen length: Nagaoka's formula
// L = 0.987 k D² N² / (100 l), with the coefficient k interpolated by tenths
// of d/l, solved for the turns N.
#include "coils/calculations.h"
#include "coils/statements.h"
#include "console/prompted_input.h"
#include "console/screen.h"

// The segment of this file's statements, the first half of their code locations.
constexpr CodeSegment kSegment{0x80BF};

namespace {

// Slot i holds the coefficient for d/l = i / 10. Slot 0 is the endless coil's
// 1, so that lengths above 10 d interpolate towards it; slot 21 stays 0.
constexpr float kCoefficients[21] = {1.0f,   0.959f, 0.92f,  0.884f, 0.85f,  0.818f, 0.788f,
                                     0.761f, 0.735f, 0.71f,  0.688f, 0.667f, 0.647f, 0.628f,
                                     0.611f, 0.595f, 0.579f, 0.565f, 0.551f, 0.538f, 0.526f};

// The last slot that holds a coefficient: d/l = 2, a length of half the diameter.
constexpr int kLastCoefficientSlot = 20;

constexpr SingleLayerLines kResults{
    "Spire totali ", "diametro del filo ", kSegment, {0x43, 0x44, 0x45, 0x46, 0x47}};

// A slot of the table; error 9 for a slot that holds no coefficient. Slot 21
// exists but holds none: interpolating towards its 0 would give nonsense.
float Slot(const CalcState& s, int slot) {
  if (slot < 0 || slot > kLastCoefficientSlot) RaiseError(kSubscriptOutOfRange);
  return s.nagaokaTable[static_cast<std::size_t>(slot)];
}

}  // namespace

void LoadNagaokaTable(CalcState& s) {
  for (std::size_t slot = 0; slot < 21; ++slot) s.nagaokaTable[slot] = kCoefficients[slot];
}

void ComputeChosenLength(CalcState& s) {
  Let(
      s.ratio, [&] { return Load(s.formerDiameter) * Constant(10) / Load(s.coilLength); },
      At(kSegment, 0x0022));
  Let(
      s.ratioIndex, [&] { return WholePart(Load(s.formerDiameter) * Constant(10) / Load(s.coilLength)); },
      At(kSegment, 0x0023));
  // Below half the diameter the table has no coefficients left.
  if (Check([&] { return Greater(Load(s.formerDiameter), Load(s.coilLength) * Constant(2)); },
            At(kSegment, 0x0025)))
    Fail(kSubscriptOutOfRange, At(kSegment, 0x0026));
  if (Check([&] { return Greater(Load(s.ratio) - Load(s.ratioIndex), Constant(0)); }, At(kSegment, 0x0027))) {
    Let(
        s.coefficient,
        [&] {
          const float low = Slot(s, SlotNumber(Load(s.ratioIndex)));
          const float high = Slot(s, SlotNumber(Load(s.ratioIndex) + Constant(1)));
          return Load(low) + (Load(high) - Load(low)) * (Load(s.ratio) - Load(s.ratioIndex));
        },
        At(kSegment, 0x0028));
  } else {
    Let(
        s.coefficient, [&] { return Load(Slot(s, SlotNumber(Load(s.ratioIndex)))); }, At(kSegment, 0x002E));
  }
  Let(
      s.totalTurns,
      [&] {
        return SquareRoot(Load(s.inductance) /
                          (Square(Load(s.formerDiameter)) * Load(s.coefficient) * Constant(0.987f)) *
                          Load(s.coilLength) * Constant(100));
      },
      At(kSegment, 0x0030));
  Let(
      s.totalTurns, [&] { return WholePart(Load(s.totalTurns) + Constant(0.5f)); }, At(kSegment, 0x0035));
  Let(
      s.wireDiameter, [&] { return Load(s.coilLength) * Constant(10) / Load(s.totalTurns); },
      At(kSegment, 0x0036));
  Let(
      s.wireDiameter,
      [&] { return WholePart(Load(s.wireDiameter) * Constant(100) + Constant(0.5f)) / Constant(100); },
      At(kSegment, 0x0037));
}

void WriteChosenLengthResults(const CalcState& s, const ResultOutput& out) {
  WriteSingleLayerResults(s, kResults, out);
}

CalcScreen ChosenLengthCoil(CalcState& s, ErrorTrap& trap) {
  LoadNagaokaTable(s);
  PromptedInput(" Valore induttanza in micro Henry ", s.inductance, At(kSegment, 0x003D));
  PromptedInput(" Valore diametro supporto in cm ", s.formerDiameter, At(kSegment, 0x003E));
  PromptedInput(" Lunghezza desiderata (min d/2 max 10d) in cm ", s.coilLength, At(kSegment, 0x003F));
  ArmErrorTrap(trap);
  ComputeChosenLength(s);
  PrintText("", true, At(kSegment, 0x0042));
  WriteChosenLengthResults(s, kScreenResults);
  ContinuePrompt();
  return CalcScreen::ShapeMenu;
}
