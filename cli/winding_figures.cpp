#include "cli/winding_figures.h"

#include <cmath>
#include <numbers>

namespace {

// The wire of the winding, turn by turn at each turn's centre diameter: the
// full layers hold the turns per layer, one last layer the turns that remain.
double WireLengthMetres(const WindingLayout& w) {
  const double perLayer = static_cast<double>(w.turnsPerLayer);
  const double full = static_cast<double>(w.turns / w.turnsPerLayer);
  const double remaining = static_cast<double>(w.turns % w.turnsPerLayer);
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

WindingFigures FiguresOf(const WindingLayout& layout) {
  WindingFigures figures;
  const double metres = WireLengthMetres(layout);
  const double area = std::numbers::pi * layout.wireMm * layout.wireMm / 4;
  figures.wireLengthMetres = Finite(metres);
  figures.resistanceOhms = Finite(kCopperResistivity * metres / area);
  return figures;
}
