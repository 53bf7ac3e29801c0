/*
 * Holds the table of input names; InfoOf indexes it by the enumerator's value, so the rows must
 * stay in CalcInput's order.
 */
#include "cli/calc_inputs.h"

namespace {

constexpr InputInfo kInputs[kCalcInputs] = {
    {"inductance", "--inductance", "inductance_uH", "UH"},
    {"diameter", "--diameter", "diameter_cm", "CM"},
    {"length", "--length", "length_cm", "CM"},
    {"wire", "--wire", "wire_mm", "MM"},
    {"turns", "--turns", "turns", "N"},
};

}  // namespace

const InputInfo& InfoOf(CalcInput input) { return kInputs[static_cast<int>(input)]; }
