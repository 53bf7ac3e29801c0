/*
 * Checks the given texts against what the kind takes and reads them in one pass, in the order of
 * CoilInput. The first problem ends the pass, so an unreadable diameter is reported before a
 * missing wire.
 */
#include "coils/kind_inputs.h"

#include "coils/calc_reports.h"
#include "coils/value_reading.h"

std::optional<std::string> ReadInputs(const CoilKindInfo& kind, const std::optional<std::string_view>* given,
                                      const char* const* names, CoilInputs& inputs) {
  for (int input = 0; input < kCoilInputs; ++input) {
    const bool takes = Takes(kind, static_cast<CoilInput>(input));
    if (takes && !given[input]) return std::string(kind.name) + " needs " + names[input];
    if (!takes && given[input]) return std::string(kind.name) + " takes no " + names[input];
    // Inputs that the kind does not take must end as 0.
    inputs.values[input] = 0;
    if (!takes) continue;
    const ValueRead read = ReadValue(*given[input]);
    if (!read.read) return std::string(names[input]) + ": " + Quoted(*given[input]) + " " + read.problem;
    inputs.values[input] = read.value;
  }
  return std::nullopt;
}
