#include "coils/wire_figures.h"

#include <numbers>

namespace {

// The resistance of `metres` of copper wire `wireMm` thick.
WireFigures Figures(double metres, double wireMm) {
  const double area = std::numbers::pi * wireMm * wireMm / 4;
  return {metres, kCopperResistivity * metres / area};
}

}  // namespace

WireFigures SingleLayerWire(const CalcState& s) {
  const double turns = s.totalTurns, wire = s.wireDiameter;
  const double meanDiameterMm = 10.0 * s.formerDiameter + wire;
  return Figures(turns * std::numbers::pi * meanDiameterMm / 1000, wire);
}

WireFigures LayeredWire(const CalcState& s) {
  const double perLayer = s.turnsPerLayer, full = s.layerCount, wire = s.wireDiameter;
  const double formerMm = 10.0 * s.formerDiameter;
  const double remaining = static_cast<double>(s.totalTurns) - full * perLayer;
  // Layers 1 to K: the sum of S (D + (2k - 1) w) is S (K D + K² w).
  const double fullMm = perLayer * (full * formerMm + full * full * wire);
  const double lastMm = remaining * (formerMm + (2 * full + 1) * wire);
  return Figures((fullMm + lastMm) * std::numbers::pi / 1000, wire);
}
