#include "coils/result_lines.h"

#include "coils/statements.h"
#include "console/screen.h"

const ResultOutput kScreenResults{PrintText, PrintNumber};

void WriteSingleLayerResults(const CalcState& s, const SingleLayerLines& lines, const ResultOutput& out) {
  out.text(lines.turnsText, false, lines.turnsTextAt);
  out.number(s.totalTurns, true, lines.turnsAt);
  out.text(lines.wireText, false, lines.wireTextAt);
  out.number(s.wireDiameter, false, lines.wireAt);
  out.text(" mm", true, lines.millimetresAt);
}

void WriteLayeredResults(const CalcState& s, const LayeredLines& lines, const ResultOutput& out) {
  out.text(lines.turnsText, false, lines.turnsTextAt);
  out.number(s.totalTurns, true, lines.turnsAt);
  out.text(" Lunghezza consigliata ", false, lines.lengthTextAt);
  out.number(Value([&] { return Load(s.coilLength) * Constant(10); }, lines.lengthAt), false, lines.lengthAt);
  out.text(" mm", true, lines.millimetresAt);
  if (Check([&] { return Greater(Load(s.layerCount), Constant(0)); }, lines.layersShownAt)) {
    out.text(" Numero ", false, lines.layersTextAt);
    out.number(s.layerCount, false, lines.layersAt);
    out.text(" strati da ", false, lines.perLayerTextAt);
    out.number(s.turnsPerLayer, false, lines.perLayerAt);
    out.text(lines.layersEnd, true, lines.layersEndAt);
  }
}
