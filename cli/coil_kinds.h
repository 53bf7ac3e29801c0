// The kinds of coil that calc computes, one record each: its name, the inputs
// it takes, its calculation (the statements and result lines of its screen,
// without prompts, or the winding given) and the winding that the result
// describes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/calc_inputs.h"
#include "cli/winding_figures.h"
#include "coils/calc_state.h"

// One calculation's results: the state as the statements left it, the result
// lines as the screen prints them (each ended by a line feed), the numbers
// that the screen shows, and the winding with its figures.
struct CoilResults {
  CalcState state;
  std::string lines;
  std::optional<float> turns;            // the screen's total turns
  std::optional<float> wireDiameter;     // mm, computed by a single-layer coil
  std::optional<float> windingLength;    // mm, as a coil of layers prints it
  std::optional<float> fullLayers;       // a coil of layers' count of full layers
  std::optional<long long> givenTurns;   // the turns of a winding given
  std::optional<WindingLayout> winding;  // empty when the winding cannot exist
  WindingFigures figures;
  std::string nearestAwg, nearestSwg;  // to the wire that a single-layer coil computes
};

// An input that a kind refuses for what it is, and why.
struct InputProblem {
  CalcInput input;
  const char* problem;
};

struct CoilKind {
  const char* name;     // on the command line and in a batch row
  const char* summary;  // for the help
  InputSet needs;
  InputSet mayTake;
  // Runs the calculation on the inputs, raising a run-time error as its screen does.
  void (*calculate)(const CoilInputs& inputs, CoilResults& results);
  // The inputs' values that the kind refuses, or null when it takes any.
  std::optional<InputProblem> (*refuse)(const CoilInputs& inputs);
};

// Every kind, in the order of the help.
extern const CoilKind kCoilKinds[];
extern const int kCoilKindCount;

// The kind named `name`, or nothing.
const CoilKind* KindNamed(std::string_view name);

// The kinds' names as a message lists them: "shape1, shape2, ... or short".
std::string KindNames();

// Runs the kind's calculation into `results`, then the figures of its winding.
void RunCalculation(const CoilKind& kind, const CoilInputs& inputs, CoilResults& results);
