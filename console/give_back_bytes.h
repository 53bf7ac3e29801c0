// The bytes that hand the terminal back at a stop and at every end, the same
// on every platform: the scrolling region reset, the function-key row taken
// off, the cursor placed and shown in the shape to give back.
#pragma once

#include <cstddef>

enum class GiveBack {
  AtCursor,   // the cursor stays where the screen's cursor stands
  FreshLine,  // the cursor goes to column 1 of the row below the last row used
};

// Room enough for every text GiveBackBytes writes.
inline constexpr std::size_t kGiveBackBytesRoom = 64;

// Writes the bytes to `out` (kGiveBackBytesRoom bytes) for a terminal of
// `rows` by `columns`, the cursor shown in DECSCUSR shape `shape` (0, the
// terminal's default, when negative); returns their count. Allocates
// nothing: safe in a signal handler.
std::size_t GiveBackBytes(GiveBack where, int shape, int rows, int columns, char* out);
