// Where the turns of a winding lie: the layout that the inductance is summed
// over, the plan a person winds by, and the layout of a winding given by its
// turns, former, wire and length.
#pragma once

#include <optional>

// A winding on a round former: layers of turnsPerLayer turns, each laid from the same end of the former,
// turn j's centre (j from 0) at (j + 1/2) * pitchMm from that end; the last layer holds the rest.
// Layer k (from 1) has its turns' centres on the diameter formerDiameterMm + (2k - 1) * wireMm.
struct WindingLayout {
  double formerDiameterMm = 0;
  double wireMm = 0;
  long long turns = 0;
  long long turnsPerLayer = 0;
  double pitchMm = 0;
};

struct LayerPlan {
  long long turnsPerLayer = 0;
  long long layers = 0;          // all layers, the partial one included
  long long lastLayerTurns = 0;  // turns on the last layer (== turnsPerLayer when the last layer is full)
  double outerDiameterMm = 0;    // former plus two wire diameters a layer
  double pitchMm = 0;
};

// The plan of a layout with at least one turn and one turn a layer.
LayerPlan PlanOf(const WindingLayout& layout);

// The length along the former that the winding covers: its longest layer's
// turns times the pitch (for `calc winding` with a length, that length).
double WindingLengthMm(const WindingLayout& layout);

// The turns of `wireMm` wire that fit side by side in `lengthCm`: the whole
// part of 10 l / w, where a quotient within a few units of the last place
// below a whole number counts as that number (30 turns of 0.1 mm wire fit in
// 0.3 cm, though 3 / 0.1 is a hair below 30 in binary).
long long TurnsThatFit(double lengthCm, double wireMm);

// The layout of `calc winding`: with a length, T = TurnsThatFit(l, w) turns a layer; turns <= T is one layer
// with its turns spread evenly (pitch 10 l / turns mm); otherwise layers of T turns at a pitch of w and a
// last layer of the rest; without a length (lengthCm empty), one layer wound close (pitch w).
// The caller has already checked that the values are valid (turns >= 1, diameter, wire, length > 0, T >= 1).
WindingLayout LayoutOfWinding(long long turns, double diameterCm, double wireMm,
                              std::optional<double> lengthCm);
