// The reading of a batch file: one line at a time from a descriptor, through
// a buffer of fixed size, and the cells of a csv line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct LineReader {
  int fd = -1;
  long lineNumber = 0;  // of the line last returned, from 1
  int error = 0;        // errno of a failed read
  bool ended = false;
  std::size_t start = 0, end = 0;
  std::string longLine;  // a line longer than what the buffer holds at once
  char buffer[65536];
};

// The next line, without its line feed and a carriage return before it.
// False at the end of the input, or when a read fails (`error` then holds why).
bool NextLine(LineReader& reader, std::string_view& line);

// Splits a csv line into `cells`: cells are separated by commas, and a cell
// in double quotes may hold commas and doubled quotes. False when a quoted
// cell is not closed.
bool SplitCells(std::string_view line, std::vector<std::string>& cells);

// `text` without the blanks and tabs around it.
std::string_view Trimmed(std::string_view text);
