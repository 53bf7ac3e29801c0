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

// The segment of this file's statements, the first half of their code locations.
constexpr CodeSegment kSegment{0xB158};

namespace {

constexpr LayeredLines kResults{" Numero spire totali ",
                                " spire + le restanti",
                                kSegment,
                                {0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F}};

// The place of the advised maximum length, computed and printed at its prompt.
constexpr CodePlace kMaximumLengthAt = At(kSegment, 0x003F);

}  // namespace

// The faults of the layer loop are tested where they can happen, and nowhere
// else: the values come from stored numbers through so few operations that
// the bounds of their magnitudes, which the arithmetic's types carry, show
// that no sum, product or quotient can leave the extended range. What is
// left to test in a pass: each store (beyond single precision), the divisor
// A² x 0.315 (0 for a mean radius of 0), the value under the square root,
// and the turns per layer as the divisor of the comparison; and the guard
// against a winding that stops growing. An error raised in a statement carries
// that statement's code location, as ever.
void ComputeMultilayer(CalcState& s) {
  // Whole turns that fit along the wanted length, rounded down.
  Let(
      s.turnsPerLayer, [&] { return WholePart(Load(s.coilLength) * Constant(10) / Load(s.wireDiameter)); },
      At(kSegment, 0x001C));
  Let(
      s.coilLength, [&] { return Load(s.turnsPerLayer) * Load(s.wireDiameter) / Constant(10); },
      At(kSegment, 0x001D));
  Let(
      s.formerRadius, [&] { return Load(s.formerDiameter) / Constant(2); }, At(kSegment, 0x001E));
  Let(
      s.buildUp, [&] { return Constant(0); }, At(kSegment, 0x001F));
  Let(
      s.layerCount, [&] { return Constant(0); }, At(kSegment, 0x0020));
  for (;;) {
    const std::uint32_t lastLayerCount = std::bit_cast<std::uint32_t>(s.layerCount);
    const std::uint32_t lastBuildUp = std::bit_cast<std::uint32_t>(s.buildUp);
    Let(
        s.buildUp, [&] { return Load(s.buildUp) + Load(s.wireDiameter); }, At(kSegment, 0x0024));
    Let(
        s.meanRadius, [&] { return Load(s.buildUp) / Constant(20) + Load(s.formerRadius); },
        At(kSegment, 0x0025));
    Let(
        s.layerCount, [&] { return Load(s.layerCount) + Constant(1); }, At(kSegment, 0x0026));
    // Once single precision stops the winding from growing, every pass would
    // be the same as the last one, and the loop would never end. The mean
    // radius follows from the build-up, so the layer count and the build-up
    // tell; the first pass always takes the layer count from 0 to 1.
    if (std::bit_cast<std::uint32_t>(s.layerCount) == lastLayerCount &&
        std::bit_cast<std::uint32_t>(s.buildUp) == lastBuildUp)
      Fail(kOverflow, At(kSegment, 0x002D));
    Let(
        s.totalTurns,
        [&] {
          return SquareRoot(
              (Constant(9) * Load(s.coilLength) + Constant(6) * Load(s.meanRadius) + Load(s.buildUp)) /
              (Square(Load(s.meanRadius)) * Constant(0.315f)) * Load(s.inductance));
        },
        At(kSegment, 0x002E));
    if (!Check([&] { return Greater(Load(s.totalTurns) / Load(s.turnsPerLayer), Load(s.layerCount)); },
               At(kSegment, 0x0033)))
      break;
  }
  Let(
      s.totalTurns, [&] { return WholePart(Load(s.totalTurns) + Constant(0.5f)); }, At(kSegment, 0x0036));
  Let(
      s.layerCount, [&] { return WholePart(Load(s.totalTurns) / Load(s.turnsPerLayer)); },
      At(kSegment, 0x0037));
}

float MultilayerMaximumLength(const CalcState& s) {
  return Value([&] { return Load(s.formerDiameter) * Constant(1.5f); }, kMaximumLengthAt);
}

void WriteMultilayerResults(const CalcState& s, const ResultOutput& out) {
  WriteLayeredResults(s, kResults, out);
}

CalcScreen MultilayerCoil(CalcState& s, ErrorTrap& trap) {
  ClearScreen(At(kSegment, 0x003B));
  PromptedInput(" Valore induttanza in micro Henry (> 20uH) ", s.inductance, At(kSegment, 0x003C));
  PromptedInput(" Valore diametro supporto in cm ", s.formerDiameter, At(kSegment, 0x003D));
  PrintText(" Lunghezza desiderata (max ", false, At(kSegment, 0x003E));
  PrintNumber(MultilayerMaximumLength(s), false, kMaximumLengthAt);
  PromptedInput(" cm)", s.coilLength, At(kSegment, 0x0040));
  PromptedInput(" Diametro del filo smaltato in mm ", s.wireDiameter, At(kSegment, 0x0041));
  ArmErrorTrap(trap);
  ComputeMultilayer(s);
  PrintText("", true, At(kSegment, 0x0044));
  WriteMultilayerResults(s, kScreenResults);
  ContinuePrompt();
  return CalcScreen::MainMenu;
}
