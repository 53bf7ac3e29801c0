// What a person winding the coil needs next: the length of wire the winding
// takes and its direct-current resistance, in double precision.
#pragma once

#include "coils/calc_state.h"

// Annealed copper at 20 °C, in ohm mm² / m.
inline constexpr double kCopperResistivity = 0.017241;

struct WireFigures {
  double lengthMetres;
  double resistanceOhms;
};

// The wire of a single-layer coil: every turn at the former's diameter plus
// one wire diameter (the computed one).
WireFigures SingleLayerWire(const CalcState& s);

// The wire of a coil of layers: layer k (from 1) at the former's diameter
// plus (2k - 1) wire diameters; the full layers hold the turns per layer, one
// last layer the turns that remain.
WireFigures LayeredWire(const CalcState& s);
