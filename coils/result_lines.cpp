#include "coils/result_lines.h"

#include "coils/statements.h"
#include "console/screen.h"

const ResultOutput kScreenResults{PrintText, PrintNumber};

void WriteSingleLayerResults(const CalcState& s, const SingleLayerLines& lines, const ResultOutput& out) {
  const auto at = [&](int item) { return At(lines.segment, lines.offsets[item]); };
  out.text(lines.turnsText, false, at(0));
  out.number(s.totalTurns, true, at(1));
  out.text(lines.wireText, false, at(2));
  out.number(s.wireDiameter, false, at(3));
  out.text(" mm", true, at(4));
}

void WriteLayeredResults(const CalcState& s, const LayeredLines& lines, const ResultOutput& out) {
  const auto at = [&](int item) { return At(lines.segment, lines.offsets[item]); };
  out.text(lines.turnsText, false, at(0));
  out.number(s.totalTurns, true, at(1));
  out.text(" Lunghezza consigliata ", false, at(2));
  out.number(Value([&] { return Load(s.coilLength) * Constant(10); }, at(3)), false, at(3));
  out.text(" mm", true, at(4));
  if (Check([&] { return Greater(Load(s.layerCount), Constant(0)); }, at(5))) {
    out.text(" Numero ", false, at(6));
    out.number(s.layerCount, false, at(7));
    out.text(" strati da ", false, at(8));
    out.number(s.turnsPerLayer, false, at(9));
    out.text(lines.layersEnd, true, at(10));
  }
}
