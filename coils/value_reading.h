// A value given on the command line or in a batch row, read as a prompt reads
// a typed number: the numeric entry syntax, rounded to single precision.
#pragma once

#include <string_view>

struct ValueRead {
  bool read;
  float value;
  const char* problem;  // when not read: why, in a few words
};

ValueRead ReadValue(std::string_view text);
