/*
 * Runs one calculation for a kind of coil and collects its results. RunCalculation empties the
 * results, calls the function that the kind's row in kCoilKinds names, then derives the figures
 * and the nearest gauges from what that function left. The screen kinds load a CalcState, compute
 * on it and write their result lines through a sink that captures both the text and the numbers.
 * The winding kind leaves the state alone and lays out its turns directly from the inputs.
 */
#include "cli/coil_kinds.h"

#include <cmath>

#include "cli/value_reading.h"
#include "coils/calculation_statements.h"
#include "console/number_format.h"
#include "winding/whole_numbers.h"
#include "winding/wire_gauges.h"

namespace {

// The result lines of one calculation, written into its text, and the
// numbers printed, in their order.
struct LinesWritten {
  std::string* lines;
  float shown[4] = {};
  int count = 0;
};

void WriteText(void* sink, std::string_view text, bool endLine, CodePlace) {
  std::string& lines = *static_cast<LinesWritten*>(sink)->lines;
  lines += text;
  if (endLine) lines += '\n';
}

void WriteNumber(void* sink, float value, bool endLine, CodePlace) {
  auto& written = *static_cast<LinesWritten*>(sink);
  char text[kNumberTextCapacity];
  const int length = FormatNumber(value, text);
  written.lines->append(text, static_cast<std::size_t>(length));
  *written.lines += ' ';
  if (endLine) *written.lines += '\n';
  // Numbers past the fourth still go into the text but are not kept in `shown`.
  if (written.count < 4) written.shown[written.count++] = value;
}

// The output holds the address of `written`, which must outlive the writes made through it.
ResultOutput TextInto(LinesWritten& written) { return {WriteText, WriteNumber, &written}; }

void StartState(const CoilInputs& inputs, CalcState& s) {
  s.inductance = inputs.values[static_cast<int>(CalcInput::Inductance)];
  s.formerDiameter = inputs.values[static_cast<int>(CalcInput::Diameter)];
  s.coilLength = inputs.values[static_cast<int>(CalcInput::Length)];
  s.wireDiameter = inputs.values[static_cast<int>(CalcInput::Wire)];
}

// A number of turns that a winding can have: a whole number above 0 that a
// long long holds.
std::optional<long long> WholeTurns(float value) {
  // The negated comparison also turns away NaN. The upper bound lies below 2^63, about 9.22e18, so
  // the cast cannot overflow. A value of 42 passes, while 0.5 and 42.5 give nothing.
  if (!(value >= 1) || value > 4.6e18f || !IsWholeNumber(value)) return std::nullopt;
  return static_cast<long long>(value);
}

// A single-layer coil: its turns wound close with the wire it computes.
void SingleLayerDone(CoilResults& r) {
  const CalcState& s = r.state;
  r.turns = s.totalTurns;
  r.wireDiameter = s.wireDiameter;
  const std::optional<long long> turns = WholeTurns(s.totalTurns);
  if (!turns || !(s.wireDiameter > 0)) return;
  // The former is in centimetres and the layout in millimetres, so 2.5 becomes 25. The same count
  // as total and per layer puts all the turns in one layer.
  r.winding = WindingLayout{10.0 * s.formerDiameter, s.wireDiameter, *turns, *turns, s.wireDiameter};
}

// A coil of layers: its turns on the former with the wire given, the turns
// per layer of its screen in full layers, then the rest.
void LayeredDone(CoilResults& r, const LinesWritten& written) {
  const CalcState& s = r.state;
  r.turns = s.totalTurns;
  // The winding length is the second number of the result lines, so this must run after they are
  // written and depends on the order in which they print their numbers.
  r.windingLength = written.shown[1];
  r.fullLayers = s.layerCount;
  const std::optional<long long> turns = WholeTurns(s.totalTurns), perLayer = WholeTurns(s.turnsPerLayer);
  if (!turns || !perLayer || !(s.wireDiameter > 0)) return;
  r.winding = WindingLayout{10.0 * s.formerDiameter, s.wireDiameter, *turns, *perLayer, s.wireDiameter};
}

// The shape is a template argument so that each shape yields a plain function that fits the
// table's `calculate` pointer.
template <const FixedShape& shape>
void FixedRatio(const CoilInputs& inputs, CoilResults& r) {
  StartState(inputs, r.state);
  LinesWritten written{&r.lines};
  ComputeFixedRatio(r.state, shape);
  WriteFixedRatioResults(r.state, TextInto(written));
  SingleLayerDone(r);
}

void ChosenLength(const CoilInputs& inputs, CoilResults& r) {
  StartState(inputs, r.state);
  LinesWritten written{&r.lines};
  LoadNagaokaTable(r.state);
  ComputeChosenLength(r.state);
  WriteChosenLengthResults(r.state, TextInto(written));
  SingleLayerDone(r);
}

void Multilayer(const CoilInputs& inputs, CoilResults& r) {
  StartState(inputs, r.state);
  LinesWritten written{&r.lines};
  // The screen computes the advised maximum at its length prompt.
  MultilayerMaximumLength(r.state);
  ComputeMultilayer(r.state);
  WriteMultilayerResults(r.state, TextInto(written));
  LayeredDone(r, written);
}

void Short(const CoilInputs& inputs, CoilResults& r) {
  StartState(inputs, r.state);
  LinesWritten written{&r.lines};
  ComputeShortCoil(r.state);
  WriteShortCoilResults(r.state, TextInto(written));
  LayeredDone(r, written);
}

// A winding given: the turns of that wire on that former, in one layer
// wound close, or over the length given.
std::optional<InputProblem> RefusedWinding(const CoilInputs& in) {
  const double diameter = AsTyped(in.values[static_cast<int>(CalcInput::Diameter)]);
  const double length = AsTyped(in.values[static_cast<int>(CalcInput::Length)]);
  if (!(diameter > 0)) return InputProblem{CalcInput::Diameter, "is not above 0"};
  if (!(in.wireMm > 0)) return InputProblem{CalcInput::Wire, "is not above 0"};
  // Without a length the turns are wound close and the checks below do not apply. Returning here
  // also means that Length is named as a problem only when it was given, which ReadInputs relies
  // on to quote its text.
  if (!in.given[static_cast<int>(CalcInput::Length)]) return std::nullopt;
  if (!(length > 0)) return InputProblem{CalcInput::Length, "is not above 0"};
  if (TurnsThatFit(length, in.wireMm) < 1)
    return InputProblem{CalcInput::Wire, "is thicker than the length allows"};
  return std::nullopt;
}

// A winding given: its values as typed, in double precision.
void GivenWinding(const CoilInputs& in, CoilResults& r) {
  std::optional<double> length;
  if (in.given[static_cast<int>(CalcInput::Length)])
    length = AsTyped(in.values[static_cast<int>(CalcInput::Length)]);
  r.givenTurns = in.turns;
  r.winding =
      LayoutOfWinding(in.turns, AsTyped(in.values[static_cast<int>(CalcInput::Diameter)]), in.wireMm, length);
}

constexpr InputSet kAskedCoil = Bit(CalcInput::Inductance) | Bit(CalcInput::Diameter);
constexpr InputSet kLayeredCoil = kAskedCoil | Bit(CalcInput::Length) | Bit(CalcInput::Wire);

}  // namespace

// The winding kind alone has an optional input and a refuse function; null in the other rows lets
// ReadInputs accept whatever values it could read.
const CoilKind kCoilKinds[] = {
    {"shape1", "single layer, as long as the diameter", kAskedCoil, 0, FixedRatio<kSameLengthShape>, nullptr},
    {"shape2", "single layer, twice as long as the diameter", kAskedCoil, 0, FixedRatio<kDoubleLengthShape>,
     nullptr},
    {"shape3", "single layer of a chosen length", kAskedCoil | Bit(CalcInput::Length), 0, ChosenLength,
     nullptr},
    {"multilayer", "multilayer coil", kLayeredCoil, 0, Multilayer, nullptr},
    {"short", "short coil of one or more layers", kLayeredCoil, 0, Short, nullptr},
    {"winding", "the inductance of a winding given, wound close or over the length",
     Bit(CalcInput::Turns) | Bit(CalcInput::Diameter) | Bit(CalcInput::Wire), Bit(CalcInput::Length),
     GivenWinding, RefusedWinding},
};
const int kCoilKindCount = static_cast<int>(std::size(kCoilKinds));

const CoilKind* KindNamed(std::string_view name) {
  for (const CoilKind& kind : kCoilKinds) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

std::string KindNames() {
  std::string names;
  for (int i = 0; i < kCoilKindCount; ++i) {
    // With six kinds, i = 4 puts a comma before "short", and i = 5, where i + 1 is no longer below
    // 6, puts " or " before "winding".
    if (i > 0) names += i + 1 < kCoilKindCount ? ", " : " or ";
    names += kCoilKinds[i].name;
  }
  return names;
}

void RunCalculation(const CoilKind& kind, const CoilInputs& inputs, CoilResults& results) {
  // The object may still hold an earlier calculation, and each kind sets only some of these
  // members, so they are emptied before it runs.
  results.state = CalcState{};
  results.lines.clear();
  results.turns = results.wireDiameter = results.windingLength = results.fullLayers = std::nullopt;
  results.givenTurns = std::nullopt;
  results.winding = std::nullopt;
  results.nearestAwg.clear();
  results.nearestSwg.clear();
  kind.calculate(inputs, results);
  std::optional<double> asked;
  // The winding kind needs no inductance, so `asked` stays empty for it and its figures have no
  // target to be compared with.
  if (Has(kind.needs, CalcInput::Inductance)) asked = results.state.inductance;
  results.figures = results.winding ? FiguresOf(*results.winding, asked) : WindingFigures{};
  // Only SingleLayerDone sets this diameter, so the gauge names stay empty for the other kinds, as
  // they do for a diameter that is zero, negative, infinite or NaN.
  if (results.wireDiameter && *results.wireDiameter > 0 && std::isfinite(*results.wireDiameter)) {
    results.nearestAwg = NearestAwg(*results.wireDiameter);
    results.nearestSwg = NearestSwg(*results.wireDiameter);
  }
}
