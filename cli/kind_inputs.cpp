/*
 * Turns the texts given for a kind's inputs into values, stopping at the first problem with a
 * message that names the input. ReadInputs checks each input against what the kind needs and may
 * take, then has ReadOne parse it. The kind's own check runs last, when every value is in place.
 */
#include "cli/kind_inputs.h"

#include "cli/shown_text.h"
#include "cli/value_reading.h"

namespace {

std::string NameOf(CalcInput input, const GivenInputs& given) {
  return given.asOptions ? InfoOf(input).option : InfoOf(input).name;
}

// The problem with one value's text, or nothing when it is read.
const char* ReadOne(CalcInput input, std::string_view text, CoilInputs& inputs) {
  const int at = static_cast<int>(input);
  if (input == CalcInput::Turns) {
    const TurnsRead read = ReadTurns(text);
    if (!read.read) return read.problem;
    inputs.turns = read.turns;
    // The float may round, as 16777217 becomes 16777216, so the exact count is kept in `turns`.
    inputs.values[at] = static_cast<float>(read.turns);
    return nullptr;
  }
  if (input == CalcInput::Wire) {
    const WireRead read = ReadWire(text);
    if (!read.read) return read.problem;
    inputs.wireMm = read.millimetres;
    inputs.values[at] = read.value;
    return nullptr;
  }
  const ValueRead read = ReadValue(text);
  if (!read.read) return read.problem;
  inputs.values[at] = read.value;
  return nullptr;
}

}  // namespace

std::optional<std::string> ReadInputs(const CoilKind& kind, const GivenInputs& given, CoilInputs& inputs) {
  // Starts from zeros so that nothing from an earlier use of the record remains.
  inputs = CoilInputs{};
  for (int at = 0; at < kCalcInputs; ++at) {
    const auto input = static_cast<CalcInput>(at);
    const bool needs = Has(kind.needs, input), takes = needs || Has(kind.mayTake, input);
    const std::optional<std::string_view>& text = given.texts[at];
    if (needs && !text) return std::string(kind.name) + " needs " + NameOf(input, given);
    if (!takes && text) return std::string(kind.name) + " takes no " + NameOf(input, given);
    if (!text) continue;
    if (const char* problem = ReadOne(input, *text, inputs)) {
      return NameOf(input, given) + ": " + Quoted(*text) + " " + problem;
    }
    inputs.given[at] = true;
  }
  if (kind.refuse == nullptr) return std::nullopt;
  const std::optional<InputProblem> refused = kind.refuse(inputs);
  if (!refused) return std::nullopt;
  // The text is dereferenced without a test, so a refuse function may name only an input that was
  // given.
  return NameOf(refused->input, given) + ": " + Quoted(*given.texts[static_cast<int>(refused->input)]) + " " +
         refused->problem;
}
