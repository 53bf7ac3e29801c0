// The reading of one numeric item of a typed line.
#pragma once

#include <cstddef>
#include <string_view>

struct NumberItem {
  float value;
  std::size_t position;  // the position after the item and the blanks that follow it
  unsigned char next;    // the next significant character: a comma, 0 at the end, or any other
};

// Reads the numeric item of `entry` that starts at `position`. Raises
// RunTimeError 6 for a number too large for single precision and 13 for a type
// suffix that its number does not allow. The end of `entry` reads as the
// character 0.
NumberItem ScanNumberItem(std::string_view entry, std::size_t position);
