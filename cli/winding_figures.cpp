#include "cli/winding_figures.h"

#include <cmath>
#include <numbers>

#include "winding/filament_inductance.h"
#include "winding/self_capacitance.h"

namespace {

// The most mutual inductances that one winding's sum computes: the pairs of
// layers times the distances between turns on them. Beyond it the sum would
// take seconds a row, and the inductance is left empty.
constexpr double kMostDistinctPairs = 1e7;

// The wire of the winding, turn by turn at each turn's centre diameter: the
// full layers hold the turns per layer, one last layer the turns that remain.
double WireLengthMetres(const WindingLayout& w) {
  const double perLayer = static_cast<double>(w.turnsPerLayer);
  const long long fullLayers = w.turns / w.turnsPerLayer;
  const double full = static_cast<double>(fullLayers);
  const double remaining = static_cast<double>(w.turns - fullLayers * w.turnsPerLayer);
  // Layers 1 to K: the sum of S (D + (2k - 1) w) is S (K D + K² w).
  const double fullMm = perLayer * (full * w.formerDiameterMm + full * full * w.wireMm);
  const double lastMm = remaining * (w.formerDiameterMm + (2 * full + 1) * w.wireMm);
  return (fullMm + lastMm) * std::numbers::pi / 1000;
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

WindingFigures FiguresOf(const WindingLayout& layout, std::optional<double> askedMicrohenry) {
  WindingFigures figures;
  const LayerPlan plan = PlanOf(layout);
  figures.plan = plan;
  const double metres = WireLengthMetres(layout);
  const double area = std::numbers::pi * layout.wireMm * layout.wireMm / 4;
  figures.wireLengthMetres = Finite(metres);
  figures.resistanceOhms = Finite(kCopperResistivity * metres / area);
  const double layers = static_cast<double>(plan.layers);
  const double pairs = layers * (layers + 1) / 2 * (2 * static_cast<double>(layout.turnsPerLayer) - 1);
  if (pairs <= kMostDistinctPairs) figures.inductanceMicrohenry = Finite(InductanceMicrohenry(layout));
  if (figures.inductanceMicrohenry && askedMicrohenry) {
    figures.deviationPercent =
        Finite(100 * (*figures.inductanceMicrohenry - *askedMicrohenry) / *askedMicrohenry);
  }
  if (plan.layers == 1) {
    // Medhurst's formula takes the diameter of the turns' centres and the
    // winding's length, in cm.
    const double diameterCm = (layout.formerDiameterMm + layout.wireMm) / 10;
    const double lengthCm = static_cast<double>(layout.turnsPerLayer) * layout.pitchMm / 10;
    figures.selfCapacitancePicofarad = Finite(SelfCapacitancePicofarad(diameterCm, lengthCm));
    if (figures.inductanceMicrohenry && figures.selfCapacitancePicofarad) {
      figures.selfResonanceMegahertz =
          Finite(SelfResonanceMegahertz(*figures.inductanceMicrohenry, *figures.selfCapacitancePicofarad));
    }
  }
  return figures;
}
