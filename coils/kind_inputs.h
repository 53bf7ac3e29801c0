// The values that a kind of coil takes, read from the texts given for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "coils/coil_kinds.h"

// Reads the values that `kind` takes from `given` (by CoilInput, nothing where
// none was given) into `inputs`, each named in a message by `names`. The
// message of the first that is missing, not taken by the kind, or not read.
std::optional<std::string> ReadInputs(const CoilKindInfo& kind, const std::optional<std::string_view>* given,
                                      const char* const* names, CoilInputs& inputs);
