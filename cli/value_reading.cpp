#include "cli/value_reading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/number_entry.h"
#include "console/run_time_error.h"
#include "winding/whole_numbers.h"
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

namespace {

// The decimal as the shortest form writes it: a whole number whose digits
// are fewer than those of its exponent form is written whole, every digit
// of the float's exact value (67108872, not 67108870).
double Written(float value, int digits, const char* exponentForm) {
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude >= 1 && IsWholeNumber(magnitude)) {
    char whole[48];
    const int wholeLength = std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    const int exponentLength = digits + (digits > 1 ? 1 : 0) + 4;  // d.ddde+XX
    if (wholeLength <= exponentLength) return value;
  }
  return std::strtod(exponentForm, nullptr);
}

}  // namespace

// The shortest decimal that reads back as the float, found digit count by
// digit count with the C library's correctly rounded conversions (some
// libraries have no std::to_chars for floating point). For each count the
// nearest decimal of that many digits is tried and, when it falls short on
// the side where the floats are closer together (below a power of two, whose
// float below is half as far as the one above), the next one up as well.
double AsTyped(float value) {
  if (value == 0.0f) return value;
  char text[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return Written(value, digits, text);
    // The digits as a whole number m and its power: m x 10^power.
    long long m = 0;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    for (; *at != 'e'; ++at) {
      if (*at != '.') m = m * 10 + (*at - '0');
    }
    const int power = std::atoi(at + 1) - (digits - 1);
    const double nearest = std::strtod(text, nullptr);
    // The neighbour on the far side of the float from the nearest decimal.
    const bool below = negative ? nearest > value : nearest < value;
    if (!below) continue;
    std::snprintf(text, sizeof text, "%s%llde%d", negative ? "-" : "", m + 1, power);
    if (std::strtof(text, nullptr) == value) return Written(value, digits, text);
  }
  return value;  // nine digits always read back: never reached
}

TurnsRead ReadTurns(std::string_view text) {
  const ValueRead read = ReadValue(text);
  if (!read.read) return {false, 0, read.problem};
  // Whole numbers up to 2^62, so that sums of turns stay in a long long.
  constexpr float kMostTurns = 4.611686e18f;
  if (!(read.value >= 1) || read.value > kMostTurns || !IsWholeNumber(read.value)) {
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
