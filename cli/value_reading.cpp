#include "cli/value_reading.h"

#include <charconv>
#include <cmath>
#include <string>

#include "console/number_entry.h"
#include "console/run_time_error.h"
#include "winding/wire_gauges.h"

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

double AsTyped(float value) {
  char text[32];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  double typed = value;
  std::from_chars(text, written.ptr, typed);
  return typed;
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
  const std::string_view gauge = Trimmed(text);
  if (gauge.size() > 3) {
    std::string suffix(gauge.substr(gauge.size() - 3));
    for (char& c : suffix) c = static_cast<char>(c | 0x20);
    if (suffix == "awg" || suffix == "swg") {
      const std::optional<double> millimetres = GaugeDiameterMm(gauge);
      if (!millimetres) return {false, 0, 0, "is not a gauge that exists"};
      return {true, static_cast<float>(*millimetres), *millimetres, nullptr};
    }
  }
  const ValueRead read = ReadValue(text);
  if (!read.read) return {false, 0, 0, read.problem};
  return {true, read.value, AsTyped(read.value), nullptr};
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}
