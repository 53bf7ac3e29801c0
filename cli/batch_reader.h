// The reading of a batch file: one line at a time from a descriptor, through
// buffers of fixed size, and the cells of a csv line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/value_reading.h"

// The longest line that a batch file may hold, its line end not counted: a
// row of a few values takes a small part of it.
inline constexpr std::size_t kLongestLine = 4096;

struct LineReader {
  int fd = -1;
  long lineNumber = 0;  // of the line last returned, from 1
  int error = 0;        // errno of a failed read
  bool ended = false;
  std::size_t start = 0, end = 0;
  // The start of a line that the buffer's end cut, up to one byte more than
  // the longest line and its carriage return.
  char held[kLongestLine + 2];
  std::size_t heldLength = 0;
  char buffer[65536];
};

struct BatchLine {
  std::string_view text;  // without its line feed and a carriage return before it
  bool tooLong = false;   // longer than kLongestLine: `text` is only its start
};

// The next line. A line too long is read to its end but not kept. False at
// the end of the input, or when a read fails (`error` then holds why).
bool NextLine(LineReader& reader, BatchLine& line);

// Splits a csv line into `cells`, without the blanks and tabs around each:
// cells are separated by `separator`, and a cell in double quotes may hold
// separators and doubled quotes. False when a quoted cell is not closed.
bool SplitCells(std::string_view line, char separator, std::vector<std::string>& cells);
