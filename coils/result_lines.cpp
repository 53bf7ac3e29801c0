/*
 * Sends the items of a finished calculation's result lines, one by one, through the two function
 * pointers of a ResultOutput, so the same sequence serves the screen or another sink. A true
 * endLine closes the line. Each item takes its place from the offset with its own index, so adding
 * or moving an item means changing the offsets arrays too.
 */
#include "coils/result_lines.h"

#include "coils/statements.h"
#include "console/screen.h"

namespace {

void ScreenText(void*, std::string_view text, bool endLine, CodePlace where) {
  PrintText(text, endLine, where);
}

void ScreenNumber(void*, float value, bool endLine, CodePlace where) { PrintNumber(value, endLine, where); }

}  // namespace

const ResultOutput kScreenResults{ScreenText, ScreenNumber, nullptr};

void WriteSingleLayerResults(const CalcState& s, const SingleLayerLines& lines, const ResultOutput& out) {
  const auto at = [&](int item) { return At(lines.segment, lines.offsets[item]); };
  out.text(out.sink, lines.turnsText, false, at(0));
  out.number(out.sink, s.totalTurns, true, at(1));
  out.text(out.sink, lines.wireText, false, at(2));
  out.number(out.sink, s.wireDiameter, false, at(3));
  out.text(out.sink, " mm", true, at(4));
}

void WriteLayeredResults(const CalcState& s, const LayeredLines& lines, const ResultOutput& out) {
  const auto at = [&](int item) { return At(lines.segment, lines.offsets[item]); };
  out.text(out.sink, lines.turnsText, false, at(0));
  out.number(out.sink, s.totalTurns, true, at(1));
  out.text(out.sink, " Lunghezza consigliata ", false, at(2));
  // The state holds centimetres; 2.5 is printed as 25.
  out.number(out.sink, Value([&] { return Load(s.coilLength) * Constant(10); }, at(3)), false, at(3));
  out.text(out.sink, " mm", true, at(4));
  // With fewer turns than one layer holds, such as 40 where 50 fit, layerCount is 0 and the whole
  // line is left out.
  if (Check([&] { return Greater(Load(s.layerCount), Constant(0)); }, at(5))) {
    out.text(out.sink, " Numero ", false, at(6));
    out.number(out.sink, s.layerCount, false, at(7));
    out.text(out.sink, " strati da ", false, at(8));
    out.number(out.sink, s.turnsPerLayer, false, at(9));
    out.text(out.sink, lines.layersEnd, true, at(10));
  }
}
