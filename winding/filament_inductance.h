// The inductance of a winding by the filament method: every turn a circular
// ring of round wire on its centre line, its own inductance and its mutual
// inductance with every other turn summed.
#pragma once

#include "winding/ring_inductance.h"
#include "winding/winding_layout.h"

// The low-frequency inductance of `layout`, in microhenry. Pairs of turns the
// same axial distance apart on the same two layers share one mutual
// inductance, so that the work grows with the layers times the turns, not
// with the turns squared. A layout that cannot be wound (no turns, no turns a
// layer, a wire or pitch not above 0) gives not a number.
double InductanceMicrohenry(const WindingLayout& layout);
