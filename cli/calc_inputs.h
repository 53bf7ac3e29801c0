// The values that calc reads, each with its option, its batch column and its
// output field, and the record of the values of one calculation.
#pragma once

// The inputs, in the order of the screens' prompts and of the batch columns.
enum class CalcInput { Inductance, Diameter, Length, Wire, Turns };
inline constexpr int kCalcInputs = 5;

struct InputInfo {
  const char* name;       // the batch column and the messages' name: "inductance"
  const char* option;     // "--inductance"
  const char* field;      // the output field, also read as a batch column: "inductance_uH"
  const char* valueName;  // in the usage: "UH"
};

const InputInfo& InfoOf(CalcInput input);

// A set of inputs, one bit each.
using InputSet = unsigned;
constexpr InputSet Bit(CalcInput input) { return 1u << static_cast<unsigned>(input); }
constexpr bool Has(InputSet set, CalcInput input) { return (set & Bit(input)) != 0; }

// The values of one calculation as read: each number rounded to single
// precision, as a prompt stores a typed value, 0 where none was given.
struct CoilInputs {
  float values[kCalcInputs] = {};
  bool given[kCalcInputs] = {};
  double wireMm = 0;    // the wire's diameter: the value read, or what its gauge names
  long long turns = 0;  // a whole number of turns
};
