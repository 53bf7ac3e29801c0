// The values that a kind of coil takes, read from the texts given for them
// on the command line or in a batch row.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/calc_inputs.h"
#include "cli/coil_kinds.h"

// The texts given for each input (nothing where none was given), and how each
// is named in a message: by its option on the command line, its column in a batch.
struct GivenInputs {
  std::optional<std::string_view> texts[kCalcInputs];
  bool asOptions = false;
};

// Reads into `inputs` the values that `kind` takes from `given`. The message
// of the first that is missing, not taken by the kind, or not read.
std::optional<std::string> ReadInputs(const CoilKind& kind, const GivenInputs& given, CoilInputs& inputs);
