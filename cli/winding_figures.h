// What a person winding the coil needs next, in double precision: the length
// of wire that the winding takes and its direct-current resistance.
#pragma once

#include <optional>

// A winding on a round former: layers of turnsPerLayer turns, the last layer
// holding the rest; layer k (from 1) has its turns' centres on the diameter
// formerDiameterMm + (2k - 1) * wireMm.
struct WindingLayout {
  double formerDiameterMm = 0;
  double wireMm = 0;
  long long turns = 0;
  long long turnsPerLayer = 0;
  double pitchMm = 0;
};

// Annealed copper at 20 °C, in ohm mm² / m.
inline constexpr double kCopperResistivity = 0.017241;

struct WindingFigures {
  std::optional<double> wireLengthMetres;
  std::optional<double> resistanceOhms;
};

WindingFigures FiguresOf(const WindingLayout& layout);
