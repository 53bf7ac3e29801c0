/*
 * Runs one coil calculation without a screen and keeps its result lines as text. RunCalculation
 * copies the inputs into a fresh CalcState, points the file-wide `writing` at the caller's
 * results, then runs the computing and writing steps of the kind. The writing steps call back
 * through kTextResults, whose two functions get no context argument and so find their target in
 * `writing`. Because they share that pointer, calculations must run one at a time.
 */
#include "coils/coil_kinds.h"

#include "coils/calculation_statements.h"
#include "console/number_format.h"

namespace {

constexpr CoilKindInfo kKinds[] = {
    {CoilKind::SameLength, "shape1", false, false},  {CoilKind::DoubleLength, "shape2", false, false},
    {CoilKind::ChosenLength, "shape3", true, false}, {CoilKind::Multilayer, "multilayer", true, true},
    {CoilKind::Short, "short", true, true},
};

// The results now being written: the result lines go into their text.
CoilResults* writing = nullptr;

void WriteText(std::string_view text, bool endLine, CodePlace) {
  writing->lines += text;
  if (endLine) writing->lines += '\n';
}

void WriteNumber(float value, bool endLine, CodePlace) {
  char text[kNumberTextCapacity];
  const int length = FormatNumber(value, text);
  writing->lines.append(text, static_cast<std::size_t>(length));
  writing->lines += ' ';
  if (endLine) writing->lines += '\n';
  // A number past the fourth still goes into the text but is not kept, as `shown` has four places.
  if (writing->shownCount < 4) writing->shown[writing->shownCount++] = value;
}

constexpr ResultOutput kTextResults{WriteText, WriteNumber};

}  // namespace

const CoilKindInfo* KindNamed(std::string_view name) {
  for (const CoilKindInfo& info : kKinds) {
    if (name == info.name) return &info;
  }
  return nullptr;
}

bool Takes(const CoilKindInfo& info, CoilInput input) {
  switch (input) {
    case CoilInput::Inductance:
    case CoilInput::Diameter: return true;
    case CoilInput::Length: return info.takesLength;
    case CoilInput::Wire: return info.takesWire;
  }
  return false;
}

bool IsLayered(CoilKind kind) { return kind == CoilKind::Multilayer || kind == CoilKind::Short; }

void RunCalculation(CoilKind kind, const CoilInputs& inputs, CoilResults& results) {
  // The caller may pass a record that was used before. Old entries of `shown` stay, so only those
  // below shownCount belong to this run.
  results.state = CalcState{};
  results.lines.clear();
  results.shownCount = 0;
  CalcState& s = results.state;
  s.inductance = inputs.values[static_cast<int>(CoilInput::Inductance)];
  s.formerDiameter = inputs.values[static_cast<int>(CoilInput::Diameter)];
  s.coilLength = inputs.values[static_cast<int>(CoilInput::Length)];
  s.wireDiameter = inputs.values[static_cast<int>(CoilInput::Wire)];
  writing = &results;
  switch (kind) {
    case CoilKind::SameLength:
    case CoilKind::DoubleLength:
      ComputeFixedRatio(s, kind == CoilKind::SameLength ? kSameLengthShape : kDoubleLengthShape);
      WriteFixedRatioResults(s, kTextResults);
      break;
    case CoilKind::ChosenLength:
      // The reset above has zeroed the table, and ComputeChosenLength divides by the coefficient
      // it takes from there.
      LoadNagaokaTable(s);
      ComputeChosenLength(s);
      WriteChosenLengthResults(s, kTextResults);
      break;
    case CoilKind::Multilayer:
      // The screen computes the advised maximum at its length prompt.
      MultilayerMaximumLength(s);
      ComputeMultilayer(s);
      WriteMultilayerResults(s, kTextResults);
      break;
    case CoilKind::Short:
      ComputeShortCoil(s);
      WriteShortCoilResults(s, kTextResults);
      break;
  }
}
