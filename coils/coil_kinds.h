// The kinds of coil that the command line computes, by name, with the inputs
// each takes, and one calculation of a kind run on its inputs: the statements
// and result lines of the screens, without prompts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "coils/calc_state.h"

enum class CoilKind {
  SameLength,    // shape1: single layer, length equal to the diameter
  DoubleLength,  // shape2: single layer, length twice the diameter
  ChosenLength,  // shape3: single layer of chosen length
  Multilayer,
  Short,
};

// The four inputs, in the order of the prompts and of a batch row.
enum class CoilInput { Inductance, Diameter, Length, Wire };
inline constexpr int kCoilInputs = 4;

struct CoilKindInfo {
  CoilKind kind;
  const char* name;
  bool takesLength;
  bool takesWire;  // the layered coils take the wire; the others compute it
};

// The kind named `name` (shape1, shape2, shape3, multilayer, short), or nothing.
const CoilKindInfo* KindNamed(std::string_view name);
bool Takes(const CoilKindInfo& info, CoilInput input);
bool IsLayered(CoilKind kind);

struct CoilInputs {
  float values[kCoilInputs] = {};  // by CoilInput; 0 where the kind takes none
};

// One calculation's results: the state as the statements left it, its result
// lines as the screen prints them (each ended by a line feed), and the numbers
// of those lines in the order printed.
struct CoilResults {
  CalcState state;
  std::string lines;
  float shown[4] = {};
  int shownCount = 0;
};

// Runs the kind's statements on the inputs into `results`, as its screen runs
// them after its prompts. A run-time error is raised as on the screen.
void RunCalculation(CoilKind kind, const CoilInputs& inputs, CoilResults& results);
