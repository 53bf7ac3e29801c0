#include "cli/result_fields.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/number_format.h"

namespace {

void SetDigits(FieldValue& value, const char* format, double number) {
  if (!std::isfinite(number)) return;  // no figure
  value.type = FieldValue::Number;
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
  if (r.inputs == nullptr || !r.inputs->given[static_cast<int>(input)]) return;
  SetShown(value, r.inputs->values[static_cast<int>(input)]);
}

void Row(const ResultRecord& r, FieldValue& value) {
  if (r.row > 0) SetWhole(value, r.row);
}

void Kind(const ResultRecord& r, FieldValue& value) { SetText(value, r.kindAsWritten); }

void Turns(const ResultRecord& r, FieldValue& value) {
  if (r.results != nullptr) SetShownIf(value, r.results->turns);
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
    {"wire_mm", "the wire's diameter, as read", Input<CalcInput::Wire>, 0, nullptr, nullptr},
    {"turns", "the total turns", Turns, 0, nullptr, nullptr},
    {"wire_diameter_mm", "the wire's diameter that a single-layer coil computes", WireDiameter, 0, nullptr,
     nullptr},
    {"winding_length_mm", "the winding length that a coil of layers advises", WindingLength, 0, nullptr,
     nullptr},
    {"full_layers", "the full layers of a coil of layers", FullLayers, 0, nullptr, nullptr},
    {"wire_length_m", "the wire that the winding takes, to 4 significant digits", WireLength, 0, nullptr,
     nullptr},
    {"resistance_ohm", "that wire's resistance, annealed copper at 20 C, to 4 significant digits", Resistance,
     0, nullptr, nullptr},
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
  if (shown[0] == '-') value.number[at++] = '-';
  if (shown[from] == '.') value.number[at++] = '0';
  std::memcpy(value.number + at, shown + from, static_cast<std::size_t>(length - from));
  value.type = FieldValue::Number;
  value.length = at + static_cast<std::size_t>(length - from);
}
