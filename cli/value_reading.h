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

// A value read in double precision, for what has no screen: the double
// nearest to the shortest decimal that reads back as the float, so that a
// typed 0.1 is 0.1 and not the float's 0.100000001.
double AsTyped(float value);

// `text` without the blanks and tabs around it.
std::string_view Trimmed(std::string_view text);

// A number of turns: a value that is a positive whole number.
struct TurnsRead {
  bool read;
  long long turns;
  const char* problem;
};

TurnsRead ReadTurns(std::string_view text);

// A wire: its diameter in mm as a value, or a gauge such as 24awg or 30swg.
struct WireRead {
  bool read;
  float value;         // the diameter as the screens' statements take it
  double millimetres;  // the diameter in double precision: a gauge's own
  const char* problem;
};

WireRead ReadWire(std::string_view text);
