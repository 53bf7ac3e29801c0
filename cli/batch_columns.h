// The header of a batch file: which column holds the kind and which each
// input, and the separator between cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calc_inputs.h"

struct BatchColumns {
  // ',' or, where the header is separated by ';' as a spreadsheet writes it
  // with a decimal comma, ';' with a comma as the decimal point.
  char separator = ',';
  int count = 0;  // the cells of every row
  int kind = -1;
  int inputs[kCalcInputs] = {-1, -1, -1, -1, -1};
};

// The header's usual form, as the help and the messages show it.
std::string BatchHeaderExample();

// Reads the header line: each column is the kind, an input by its name or by
// its output field's name, or another output field (passed over, so that an
// output can be fed back). The problem when it is refused.
std::optional<std::string> ReadHeader(std::string_view line, BatchColumns& columns);
