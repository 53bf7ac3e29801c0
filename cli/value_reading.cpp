#include "cli/value_reading.h"

#include <cmath>

#include "console/number_entry.h"
#include "console/run_time_error.h"

ValueRead ReadValue(std::string_view text) {
  try {
    const NumberItem item = ScanNumberItem(text, 0);
    // A prompt takes the entry only when the number, with the blanks after
    // it, reaches its end.
    if (item.position < text.size()) return {false, 0, "is not a number"};
    return {true, item.value, nullptr};
  } catch (const RunTimeError& error) {
    return {false, 0,
            error.number == kOverflow
                ? "overflows (Overflow)"
                : "has a type suffix that its number does not allow (Mancata corrispondenza dei tipi)"};
  }
}

TurnsRead ReadTurns(std::string_view text) {
  const ValueRead read = ReadValue(text);
  if (!read.read) return {false, 0, read.problem};
  // Whole numbers up to 2^62, so that sums of turns stay in a long long.
  constexpr float kMostTurns = 4.611686e18f;
  if (!(read.value >= 1) || read.value > kMostTurns || std::floor(read.value) != read.value) {
    return {false, 0, "is not a positive whole number"};
  }
  return {true, static_cast<long long>(read.value), nullptr};
}

WireRead ReadWire(std::string_view text) {
  const ValueRead read = ReadValue(text);
  if (!read.read) return {false, 0, 0, read.problem};
  return {true, read.value, read.value, nullptr};
}
