// The values that calc reads, each with its option, its batch column and its
// output field, and the reading of those that a kind of coil takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The texts given for each input (nothing where none was given), and how each
// is named in a message: by its option on the command line, its column in a batch.
struct GivenInputs {
  std::optional<std::string_view> texts[kCalcInputs];
  bool asOptions = false;
};

struct CoilKind;

// Reads into `inputs` the values that `kind` takes from `given`. The message
// of the first that is missing, not taken by the kind, or not read.
std::optional<std::string> ReadInputs(const CoilKind& kind, const GivenInputs& given, CoilInputs& inputs);
