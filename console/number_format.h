// The text of a printed number: a sign position, at most 7 significant
// digits, the fixed or the exponent form.
#pragma once

#include <string>

// Longest text FormatNumber writes (13), plus room to spare.
inline constexpr int kNumberTextCapacity = 16;

// Writes the text of `value` (no trailing blank) into `out`, which has room
// for kNumberTextCapacity characters, and returns its length (2 to 13).
// `value` is finite.
int FormatNumber(float value, char* out);

std::string FormatNumber(float value);
