// The figures of a winding, in double precision: its layer plan, the length
// of wire that it takes and its direct-current resistance, its inductance by
// the filament method, and for a single layer its self-capacitance and
// self-resonance.
#pragma once

#include <optional>

#include "winding/winding_layout.h"

// Annealed copper at 20 °C, in ohm mm² / m.
inline constexpr double kCopperResistivity = 0.017241;

struct WindingFigures {
  std::optional<LayerPlan> plan;
  std::optional<double> wireLengthMetres;
  std::optional<double> resistanceOhms;
  std::optional<double> inductanceMicrohenry;  // empty for a winding too large to sum ring by ring
  std::optional<double> deviationPercent;      // from the inductance asked for
  std::optional<double> selfCapacitancePicofarad;
  std::optional<double> selfResonanceMegahertz;
};

// The figures of `layout`, with the deviation from `askedMicrohenry` when
// one was asked for.
WindingFigures FiguresOf(const WindingLayout& layout, std::optional<double> askedMicrohenry);
