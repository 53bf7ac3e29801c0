/*
 * Fills the output fields of one calculation or one failed batch row from a single table. Each row
 * of kResultFields names a function that picks its value out of the ResultRecord and formats it
 * with one of the Set helpers. A function with nothing to show leaves the value untouched, so the
 * caller must pass a fresh FieldValue, whose type is None. The record's pointers may be null and
 * are tested before use. Text values are views into the record's data and must not outlive it.
 */
#include "cli/result_fields.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/number_format.h"

namespace {

void SetDigits(FieldValue& value, const char* format, double number) {
  if (!std::isfinite(number)) return;  // no figure
  value.type = FieldValue::Number;
  // The longest text of these formats is well under the 40 characters of the buffer, so the
  // returned length is the length stored. With %.4g, 12.34567 gives 12.35 and 123456 gives
  // 1.235e+05.
  value.length = static_cast<std::size_t>(std::snprintf(value.number, sizeof value.number, format, number));
}

void SetWhole(FieldValue& value, long long number) {
  value.type = FieldValue::Number;
  value.length = static_cast<std::size_t>(std::snprintf(value.number, sizeof value.number, "%lld", number));
}

void SetText(FieldValue& value, std::string_view text) {
  value.type = FieldValue::Text;
  value.text = text;
}

void SetShownIf(FieldValue& value, const std::optional<float>& number) {
  if (number) SetShown(value, *number);
}

void SetFourDigits(FieldValue& value, const std::optional<double>& number) {
  if (number) SetDigits(value, "%.4g", *number);
}

// An input as read, where the kind takes it.
template <CalcInput input>
void Input(const ResultRecord& r, FieldValue& value) {
  // `given` decides rather than the value, since an input that was not given reads as 0.
  if (r.inputs == nullptr || !r.inputs->given[static_cast<int>(input)]) return;
  SetShown(value, r.inputs->values[static_cast<int>(input)]);
}

void Row(const ResultRecord& r, FieldValue& value) {
  if (r.row > 0) SetWhole(value, r.row);
}

void Kind(const ResultRecord& r, FieldValue& value) { SetText(value, r.kindAsWritten); }

void Turns(const ResultRecord& r, FieldValue& value) {
  if (r.results == nullptr) return;
  // A count that was given is held exactly as a whole number; a computed one is a float and goes
  // through the screen's number format.
  if (r.results->givenTurns) return SetWhole(value, *r.results->givenTurns);
  SetShownIf(value, r.results->turns);
}

void WireDiameter(const ResultRecord& r, FieldValue& value) {
  if (r.results != nullptr) SetShownIf(value, r.results->wireDiameter);
}

void WindingLength(const ResultRecord& r, FieldValue& value) {
  if (r.results != nullptr) SetShownIf(value, r.results->windingLength);
}

void FullLayers(const ResultRecord& r, FieldValue& value) {
  if (r.results != nullptr) SetShownIf(value, r.results->fullLayers);
}

void WireLength(const ResultRecord& r, FieldValue& value) {
  if (r.results != nullptr) SetFourDigits(value, r.results->figures.wireLengthMetres);
}

void Resistance(const ResultRecord& r, FieldValue& value) {
  if (r.results != nullptr) SetFourDigits(value, r.results->figures.resistanceOhms);
}

// Null for a failed calculation. Where no winding could be built the figures exist but are empty,
// so callers still have to test the member they want.
const WindingFigures* FiguresIn(const ResultRecord& r) {
  return r.results != nullptr ? &r.results->figures : nullptr;
}

void WindingInductance(const ResultRecord& r, FieldValue& value) {
  const WindingFigures* f = FiguresIn(r);
  // Six digits keep a small difference from the inductance asked for visible: 100.012 stays
  // 100.012, where four digits would give 100.
  if (f != nullptr && f->inductanceMicrohenry) SetDigits(value, "%.6g", *f->inductanceMicrohenry);
}

void Deviation(const ResultRecord& r, FieldValue& value) {
  if (const WindingFigures* f = FiguresIn(r)) SetFourDigits(value, f->deviationPercent);
}

// With the member as a template argument, one body serves the three whole numbers of a plan, and
// each instance is still a plain function for the table.
template <long long LayerPlan::*member>
void PlanWhole(const ResultRecord& r, FieldValue& value) {
  const WindingFigures* f = FiguresIn(r);
  if (f != nullptr && f->plan) SetWhole(value, (*f->plan).*member);
}

void OuterDiameter(const ResultRecord& r, FieldValue& value) {
  const WindingFigures* f = FiguresIn(r);
  if (f != nullptr && f->plan) SetDigits(value, "%.4g", f->plan->outerDiameterMm);
}

void Pitch(const ResultRecord& r, FieldValue& value) {
  const WindingFigures* f = FiguresIn(r);
  // With two or more layers the field stays empty although the plan exists.
  if (f != nullptr && f->plan && f->plan->layers == 1) SetDigits(value, "%.4g", f->plan->pitchMm);
}

void SelfCapacitance(const ResultRecord& r, FieldValue& value) {
  if (const WindingFigures* f = FiguresIn(r)) SetFourDigits(value, f->selfCapacitancePicofarad);
}

void SelfResonance(const ResultRecord& r, FieldValue& value) {
  if (const WindingFigures* f = FiguresIn(r)) SetFourDigits(value, f->selfResonanceMegahertz);
}

void WireAwg(const ResultRecord& r, FieldValue& value) {
  // An empty name becomes no value, so json gets null rather than an empty string.
  if (r.results != nullptr && !r.results->nearestAwg.empty()) SetText(value, r.results->nearestAwg);
}

void WireSwg(const ResultRecord& r, FieldValue& value) {
  if (r.results != nullptr && !r.results->nearestSwg.empty()) SetText(value, r.results->nearestSwg);
}

void ErrorNumber(const ResultRecord& r, FieldValue& value) {
  if (r.errorNumber != 0) SetWhole(value, r.errorNumber);
}

void Error(const ResultRecord& r, FieldValue& value) {
  if (!r.error.empty()) SetText(value, r.error);
}

}  // namespace

const ResultField kResultFields[] = {
    {"row", "the line of a batch file, from 1; empty for one calculation", Row, 0, nullptr, nullptr},
    {"kind", "the kind as written", Kind, 0, nullptr, nullptr},
    {"inductance_uH", "the inductance asked for, as read", Input<CalcInput::Inductance>, 0, nullptr, nullptr},
    {"diameter_cm", "the former's diameter, as read", Input<CalcInput::Diameter>, 0, nullptr, nullptr},
    {"length_cm", "the length, as read", Input<CalcInput::Length>, 0, nullptr, nullptr},
    {"wire_mm", "the wire's diameter, as read or as its gauge names it", Input<CalcInput::Wire>, 0, nullptr,
     nullptr},
    {"turns", "the total turns", Turns, 0, nullptr, nullptr},
    {"wire_diameter_mm", "the wire's diameter that a single-layer coil computes", WireDiameter, 0, nullptr,
     nullptr},
    {"winding_length_mm", "the winding length that a coil of layers advises", WindingLength, 0, nullptr,
     nullptr},
    {"full_layers", "the full layers of a coil of layers", FullLayers, 0, nullptr, nullptr},
    {"wire_length_m", "the wire that the winding takes, to 4 significant digits", WireLength, 3, "wire ",
     " m"},
    {"resistance_ohm", "that wire's resistance, annealed copper at 20 C, to 4 significant digits", Resistance,
     3, "resistance ", " ohm"},
    {"winding_inductance_uH",
     "the inductance of the winding by the filament method (each turn a ring of round wire), to 6 "
     "significant "
     "digits",
     WindingInductance, 1, "inductance of the winding ", " uH"},
    {"deviation_percent", "100 (winding_inductance_uH - inductance_uH) / inductance_uH", Deviation, 1,
     "deviation ", " %"},
    {"turns_per_layer", "the turns of a full layer", PlanWhole<&LayerPlan::turnsPerLayer>, 2,
     "turns per layer ", ""},
    {"layers", "all the layers, the partial one included", PlanWhole<&LayerPlan::layers>, 2, "layers ", ""},
    {"last_layer_turns", "the turns of the last layer", PlanWhole<&LayerPlan::lastLayerTurns>, 2,
     "last layer ", ""},
    {"outer_diameter_mm", "the former plus two wire diameters a layer", OuterDiameter, 2, "outer diameter ",
     " mm"},
    {"pitch_mm", "the distance between turns' centres, single layer", Pitch, 2, "pitch ", " mm"},
    {"self_capacitance_pF", "Medhurst's estimate of the self-capacitance, single layer", SelfCapacitance, 4,
     "self-capacitance ", " pF"},
    {"self_resonance_MHz", "the self-resonance of that capacitance with the winding's inductance",
     SelfResonance, 4, "self-resonance ", " MHz"},
    {"wire_awg", "the AWG gauge nearest to the computed wire", WireAwg, 5, "nearest gauges ", " AWG"},
    {"wire_swg", "the SWG gauge nearest to the computed wire", WireSwg, 5, "", " SWG"},
    {"error_number", "a failed row's run-time error number", ErrorNumber, 0, nullptr, nullptr},
    {"error", "a failed row's message", Error, 0, nullptr, nullptr},
};
const int kResultFieldCount = static_cast<int>(std::size(kResultFields));

const ResultField* FieldNamed(std::string_view name) {
  for (const ResultField& field : kResultFields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

void SetShown(FieldValue& value, float number) {
  char shown[kNumberTextCapacity];
  const int length = FormatNumber(number, shown);
  std::size_t at = 0;
  int from = 1;  // past the sign position
  // A minus is kept; any other character in the sign position is dropped.
  if (shown[0] == '-') value.number[at++] = '-';
  // For -.5 the minus and a 0 go in first, `at` is 2, and the two characters of .5 follow, giving
  // -0.5 with length 4.
  if (shown[from] == '.') value.number[at++] = '0';
  // No terminator is copied, so readers must go by `length`.
  std::memcpy(value.number + at, shown + from, static_cast<std::size_t>(length - from));
  value.type = FieldValue::Number;
  value.length = at + static_cast<std::size_t>(length - from);
}
