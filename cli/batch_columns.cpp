/*
 * Turns the header line of a batch into the column map by which its rows are read. ReadHeader
 * settles the separator, splits the line with SplitCells and stores the position of each column it
 * knows in its slot, where -1 means no such column. It returns a message when the header is
 * refused and nothing when it is accepted.
 */
#include "cli/batch_columns.h"

#include "cli/batch_reader.h"
#include "cli/result_fields.h"
#include "cli/shown_text.h"

std::string BatchHeaderExample() {
  std::string example = "kind";
  for (int at = 0; at < kCalcInputs; ++at) {
    if (static_cast<CalcInput>(at) == CalcInput::Turns) continue;
    example += ',';
    example += InfoOf(static_cast<CalcInput>(at)).name;
  }
  return example;
}

std::optional<std::string> ReadHeader(std::string_view line, BatchColumns& columns) {
  columns = BatchColumns{};
  // One ';' anywhere in the line, even in a quoted cell, settles the separator.
  if (line.find(';') != std::string_view::npos) columns.separator = ';';
  std::vector<std::string> cells;
  if (!SplitCells(line, columns.separator, cells)) return std::string("a quoted cell is not closed");
  columns.count = static_cast<int>(cells.size());
  for (int column = 0; column < columns.count; ++column) {
    const std::string& name = cells[static_cast<std::size_t>(column)];
    int* slot = nullptr;
    if (name == "kind") slot = &columns.kind;
    for (int at = 0; at < kCalcInputs; ++at) {
      const InputInfo& info = InfoOf(static_cast<CalcInput>(at));
      // An input's two names share one slot, so a header with both is refused below as given
      // twice.
      if (name == info.name || name == info.field) slot = &columns.inputs[at];
    }
    if (slot == nullptr) {
      if (FieldNamed(name) != nullptr) continue;  // a result, read back
      return "unknown column " + Quoted(name) + " (a header such as " + BatchHeaderExample() + ")";
    }
    if (*slot >= 0) return "column " + Quoted(name) + " given twice";
    *slot = column;
  }
  if (columns.kind < 0) return "no kind column (a header such as " + BatchHeaderExample() + ")";
  return std::nullopt;
}
