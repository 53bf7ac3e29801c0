/*
 * Turns one calculation, finished or failed, into a csv line or a json object appended to the
 * caller's string. AppendRecord first fills an array of fields whose index is the column, then
 * writes the array out in a single loop. Both formats therefore hold the same cells and differ
 * only in names, quoting and the look of an empty cell. A field that no step fills stays None,
 * which is how a failed row keeps its columns in place. Every format other than Json takes the csv
 * branch.
 */
#include "coils/result_formats.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "coils/wire_figures.h"
#include "console/number_format.h"

namespace {

// The names and their order are repeated in kFieldNames, and AppendRecord fills the columns by
// bare index, so a new or moved column has to be changed in all three places and in kFields.
constexpr std::string_view kHeader =
    "row,kind,inductance_uH,diameter_cm,length_cm,wire_mm,turns,wire_diameter_mm,winding_length_mm,"
    "full_layers,wire_length_m,resistance_ohm,error_number,error\n";

constexpr const char* kFieldNames[] = {"row",
                                       "kind",
                                       "inductance_uH",
                                       "diameter_cm",
                                       "length_cm",
                                       "wire_mm",
                                       "turns",
                                       "wire_diameter_mm",
                                       "winding_length_mm",
                                       "full_layers",
                                       "wire_length_m",
                                       "resistance_ohm",
                                       "error_number",
                                       "error"};
constexpr int kFields = 14;

// A field's value: a number, a text, or nothing (an empty cell, null).
struct Field {
  enum Type { None, Number, Text } type = None;
  // Not necessarily ended by a zero byte: StandardNumberText writes none, so readers must use
  // length.
  char number[32];
  std::size_t length = 0;
  std::string_view text;
};

// Drops a blank sign position and puts a 0 before a leading point, which json requires: " .26"
// becomes 0.26 and "-.5" becomes -0.5. Returns the number of characters written.
int StandardNumberText(float value, char* out) {
  char shown[kNumberTextCapacity];
  const int length = FormatNumber(value, shown);
  int at = 0;
  int from = 1;  // past the sign position
  if (shown[0] == '-') out[at++] = '-';
  if (shown[from] == '.') out[at++] = '0';
  std::memcpy(out + at, shown + from, static_cast<std::size_t>(length - from));
  return at + length - from;
}

void SetShown(Field& field, float value) {
  field.type = Field::Number;
  field.length = static_cast<std::size_t>(StandardNumberText(value, field.number));
}

void SetFourDigits(Field& field, double value) {
  // Json has no notation for an infinity or a NaN, so the field stays None and comes out as null
  // or an empty cell.
  if (!std::isfinite(value)) return;  // no figure
  field.type = Field::Number;
  field.length = static_cast<std::size_t>(std::snprintf(field.number, sizeof field.number, "%.4g", value));
}

void SetWhole(Field& field, long value) {
  field.type = Field::Number;
  field.length = static_cast<std::size_t>(std::snprintf(field.number, sizeof field.number, "%ld", value));
}

void SetText(Field& field, std::string_view text) {
  field.type = Field::Text;
  field.text = text;
}

void AppendCsvText(std::string& out, std::string_view text) {
  // Quotes are added only where a comma, a quote or a line break would split the cell; a"b becomes
  // "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendJsonText(std::string& out, std::string_view text) {
  constexpr const char* kHex = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (code < 0x20) {
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 0xFu];
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

std::string_view CsvHeader() { return kHeader; }

void AppendRecord(std::string& out, OutputFormat format, const ResultRecord& r) {
  Field fields[kFields];
  if (r.row > 0) SetWhole(fields[0], r.row);
  SetText(fields[1], r.kindAsWritten);
  if (r.inputs != nullptr && r.kind != nullptr) {
    for (int input = 0; input < kCoilInputs; ++input) {
      // The input's number selects the column from 2 on, so CoilInput must keep the order
      // inductance, diameter, length, wire. An input that the kind does not take stays empty.
      if (Takes(*r.kind, static_cast<CoilInput>(input))) SetShown(fields[2 + input], r.inputs->values[input]);
    }
  }
  if (r.results != nullptr && r.kind != nullptr) {
    const CalcState& s = r.results->state;
    SetShown(fields[6], s.totalTurns);
    WireFigures wire{};
    // A layered coil leaves column 7 empty, its wire being an input already in column 5; a
    // single-layer coil leaves 8 and 9 empty.
    if (IsLayered(r.kind->kind)) {
      SetShown(fields[8], r.results->shown[1]);
      SetShown(fields[9], s.layerCount);
      wire = LayeredWire(s);
    } else {
      SetShown(fields[7], s.wireDiameter);
      wire = SingleLayerWire(s);
    }
    SetFourDigits(fields[10], wire.lengthMetres);
    SetFourDigits(fields[11], wire.resistanceOhms);
  }
  if (r.errorNumber != 0) SetWhole(fields[12], r.errorNumber);
  if (!r.error.empty()) SetText(fields[13], r.error);

  if (format == OutputFormat::Json) out += '{';
  for (int i = 0; i < kFields; ++i) {
    const Field& field = fields[i];
    if (format == OutputFormat::Json) {
      if (i > 0) out += ',';
      out += '"';
      out += kFieldNames[i];
      out += "\":";
      if (field.type == Field::None) out += "null";
      if (field.type == Field::Number) out.append(field.number, field.length);
      if (field.type == Field::Text) AppendJsonText(out, field.text);
    } else {
      if (i > 0) out += ',';
      if (field.type == Field::Number) out.append(field.number, field.length);
      if (field.type == Field::Text) AppendCsvText(out, field.text);
    }
  }
  if (format == OutputFormat::Json) out += '}';
  out += '\n';
}
