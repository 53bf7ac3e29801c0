// The calculations without their screens: the computing statements of each,
// which store into CalcState and raise RunTimeError as on the screens, and
// the result lines that each prints. The screens and the command line both
// run these.
#pragma once

#include "coils/calc_state.h"
#include "coils/result_lines.h"

// The constants that fold a fixed ratio of length to diameter into one number,
// and the wire that makes the turns fill that length.
struct FixedShape {
  float shapeConstant;      // 149 for l = d, 248 for l = 2 d
  float lengthPerDiameter;  // ten times the coil length over the diameter, in mm per cm
};

inline constexpr FixedShape kSameLengthShape{149.0f, 10.0f};
inline constexpr FixedShape kDoubleLengthShape{248.0f, 20.0f};

// The computing steps, from the inputs in `state` to the results.
void ComputeFixedRatio(CalcState& state, const FixedShape& shape);
void LoadNagaokaTable(CalcState& state);
void ComputeChosenLength(CalcState& state);
void ComputeMultilayer(CalcState& state);
void ComputeShortCoil(CalcState& state);

// The longest length advised for a multilayer coil, 1.5 times the diameter,
// as its prompt prints it: an overflow raises error 6.
float MultilayerMaximumLength(const CalcState& state);

// The result lines of each calculation, after the empty line that precedes them.
void WriteFixedRatioResults(const CalcState& state, const ResultOutput& out);
void WriteChosenLengthResults(const CalcState& state, const ResultOutput& out);
void WriteMultilayerResults(const CalcState& state, const ResultOutput& out);
void WriteShortCoilResults(const CalcState& state, const ResultOutput& out);
