// The result lines of the calculations, as the screens print them: the items
// of each line, each a statement with its own place. The same lines go to the
// screen or, for the command line, into a text.
#pragma once

#include <cstdint>
#include <string_view>

#include "coils/calc_state.h"
#include "console/code_place.h"

// Where the items of the result lines go: the screen's printing, or a writer
// of text that `sink` names.
struct ResultOutput {
  void (*text)(void* sink, std::string_view text, bool endLine, CodePlace where);
  void (*number)(void* sink, float value, bool endLine, CodePlace where);
  void* sink;
};

// The screen's own printing.
extern const ResultOutput kScreenResults;

// A single-layer coil's two lines: the turns, and the wire diameter in mm.
// The places of the items, in the order printed, are the calculation's own: one
// segment and an offset for each item.
struct SingleLayerLines {
  const char* turnsText;
  const char* wireText;
  CodeSegment segment;
  std::uint16_t offsets[5];  // the turns' text and number, the wire's, " mm"
};

void WriteSingleLayerResults(const CalcState& s, const SingleLayerLines& lines, const ResultOutput& out);

// A coil of layers: the turns, the recommended length in mm, and the layer
// line when there is at least one full layer.
struct LayeredLines {
  const char* turnsText;
  const char* layersEnd;  // the end of the layer line
  CodeSegment segment;
  // The turns' text and number, the length's, " mm", the test of the layer
  // count, then the five items of the layer line.
  std::uint16_t offsets[11];
};

void WriteLayeredResults(const CalcState& s, const LayeredLines& lines, const ResultOutput& out);
