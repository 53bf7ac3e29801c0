// The reading of one numeric item of a typed line: a decimal number, in which
// blanks are ignored wherever they stand, or a hex or octal number after "&";
// then an optional type suffix, and the value rounded to single precision.
#include "console/number_entry.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "console/arithmetic.h"
#include "console/run_time_error.h"

namespace {

// Significant digits of a decimal number that make its value; later ones only
// count for its magnitude.
constexpr int kUsedDigits = 18;

// Written exponents are held up to this size: anything larger already puts
// every 18-digit number far outside the double range.
constexpr long long kExponentLimit = 1000000;

// 2^128 - 2^103, halfway between the largest single-precision value and
// 2^128: a double from here up rounds to an infinity.
constexpr double kSingleOverflow = 0x1.ffffffp127;

// A decimal number as typed: the value is the used digits, read as a whole
// number, times 10 to the power `power` (the place of the point and the
// written exponent together). Small enough to be returned in registers.
struct DecimalNumber {
  std::uint64_t digits = 0;  // below 10^18
  std::int32_t power = 0;    // from -2 * kExponentLimit to 2 * kExponentLimit
  std::uint8_t digitCount = 0;
  bool negative = false;
  bool hasPoint = false;
  bool hasExponent = false;
};

// The power of ten of a number: its scale and its exponent, held within the
// limits (beyond them every 18-digit number is far outside the double range).
std::int32_t PowerOf(long long scale, long long exponent) {
  long long power = scale + exponent;
  if (power > 2 * kExponentLimit) power = 2 * kExponentLimit;
  if (power < -2 * kExponentLimit) power = -2 * kExponentLimit;
  return static_cast<std::int32_t>(power);
}

// A hex or octal number: its digits, below 2^32, and its sign.
struct BasedNumber {
  std::uint32_t digits = 0;
  bool negative = false;
};

unsigned char CharAt(std::string_view entry, std::size_t position) {
  return position < entry.size() ? static_cast<unsigned char>(entry[position]) : 0;
}

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view entry, std::size_t position) {
  while (IsBlank(CharAt(entry, position))) ++position;
  return position;
}

// The value of `c` as a digit of `base` (8 or 16), or -1.
int DigitValue(unsigned char c, int base) {
  int value = -1;
  if (IsDigit(c))
    value = c - '0';
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  return value < base ? value : -1;
}

// Reads the sign, the mantissa and the exponent, blanks passed over; stops
// at the first character that cannot continue the number.
DecimalNumber ReadDecimal(std::string_view entry, std::size_t& position) {
  const auto* const text = reinterpret_cast<const unsigned char*>(entry.data());
  const std::size_t size = entry.size();
  std::size_t at = position;
  const auto next = [&] { return at < size ? text[at] : static_cast<unsigned char>(0); };
  bool negative = false;
  unsigned char c = next();
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++at;
    c = next();
  }
  // Whole digits: leading zeros are not significant; digits past the 18th
  // are dropped but keep the magnitude. After the point every digit used
  // lowers the scale, a leading zero too.
  std::uint64_t digits = 0;
  int digitCount = 0;
  long long scale = 0;
  for (;; c = next()) {
    if (IsDigit(c)) {
      if (digitCount < kUsedDigits) {
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        digitCount += digits != 0;
      } else {
        ++scale;
      }
    } else if (!IsBlank(c)) {
      break;
    }
    ++at;
  }
  const bool hasPoint = c == '.';
  if (hasPoint) {
    for (++at, c = next();; c = next()) {
      if (IsDigit(c)) {
        if (digitCount < kUsedDigits) {
          digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
          digitCount += digits != 0;
          --scale;
        }
      } else if (!IsBlank(c)) {
        break;
      }
      ++at;
    }
  }
  DecimalNumber number;
  number.negative = negative;
  number.hasPoint = hasPoint;
  number.digits = digits;
  number.digitCount = static_cast<std::uint8_t>(digitCount);
  number.power = PowerOf(scale, 0);
  if (c != 'E' && c != 'e' && c != 'D' && c != 'd') {
    position = at;
    return number;
  }
  number.hasExponent = true;
  ++at;
  for (c = next(); IsBlank(c); c = next()) ++at;
  bool exponentNegative = false;
  if (c == '+' || c == '-') {
    exponentNegative = c == '-';
    ++at;
  }
  long long exponent = 0;
  for (c = next();; c = next()) {
    if (IsDigit(c)) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (c - '0');
    } else if (!IsBlank(c)) {
      break;
    }
    ++at;
  }
  number.power = PowerOf(scale, exponentNegative ? -exponent : exponent);
  position = at;
  return number;
}

// 10^0 to 10^22, the powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits times 10^power rounded to the nearest double, or an infinity
// above the double range; below it, a denormal or 0.
double DigitsTimesPowerOfTen(std::uint64_t digits, long long power) {
  // Digits and power both exact in a double: one rounded operation.
  if (digits <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
    const double whole = static_cast<double>(digits);
    return power >= 0 ? whole * kExactPowersOfTen[power] : whole / kExactPowersOfTen[-power];
  }
  double value;
  if (NearestDouble(digits, static_cast<int>(power), value)) return value;
  // Too close to a midpoint to tell, or at the ends of the range: the C
  // library's conversion rounds the exact decimal.
  char text[48];
  char* const digitsEnd = std::to_chars(text, text + 24, digits).ptr;  // 18 digits at most
  *digitsEnd = 'e';
  *std::to_chars(digitsEnd + 1, text + sizeof text - 1, power).ptr = '\0';
  return std::strtod(text, nullptr);
}

// The typed number rounded to the nearest double. Raises error 6 above the
// double range; below it the value is 0.
double DecimalValue(const DecimalNumber& number) {
  if (number.digitCount == 0) return 0.0;  // no digits, or only zeros: +0
  const double magnitude = DigitsTimesPowerOfTen(number.digits, number.power);
  if (std::isinf(magnitude)) RaiseError(kOverflow);
  return number.negative ? -magnitude : magnitude;
}

// Gathers the digits after "&", "&H" or "&O" and their sign. Raises error 6
// for digits that do not fit in 32 bits.
BasedNumber ReadBased(std::string_view entry, std::size_t& position) {
  int base = 8;
  const unsigned char prefix = CharAt(entry, ++position);
  if (prefix == 'H' || prefix == 'h') {
    base = 16;
    ++position;
  } else if (prefix == 'O' || prefix == 'o') {
    ++position;
  }
  BasedNumber number;
  const unsigned char sign = CharAt(entry, position);
  if (sign == '+' || sign == '-') {
    number.negative = sign == '-';
    ++position;
  }
  std::uint64_t digits = 0;
  for (int digit = DigitValue(CharAt(entry, position), base); digit >= 0;
       digit = DigitValue(CharAt(entry, position), base)) {
    digits = digits * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (digits > 0xFFFFFFFFu) RaiseError(kOverflow);
    ++position;
  }
  number.digits = static_cast<std::uint32_t>(digits);
  return number;
}

// The 16- or 32-bit two's complement reading of a hex or octal number.
std::int32_t BasedValue(const BasedNumber& number, bool longSuffix) {
  const std::uint32_t gathered = number.negative ? 0u - number.digits : number.digits;
  if (gathered <= 0xFFFFu && !longSuffix)
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(gathered));
  return static_cast<std::int32_t>(gathered);
}

bool IsShortRange(double value) { return value >= -32768.0 && value <= 32767.0; }

bool IsLongRange(double value) { return value >= -2147483648.0 && value <= 2147483647.0; }

// Consumes a type suffix after a decimal number; "%" and "&" need a number
// written without a point or an exponent, in their range.
std::size_t TakeDecimalSuffix(std::string_view entry, std::size_t position, const DecimalNumber& number,
                              double value) {
  const unsigned char c = CharAt(entry, position);
  const bool whole = !number.hasPoint && !number.hasExponent;
  if (c == '%' && !(whole && IsShortRange(value))) RaiseError(kTypeMismatch);
  if (c == '&' && !(whole && IsLongRange(value))) RaiseError(kTypeMismatch);
  return c == '!' || c == '#' || c == '%' || c == '&' ? position + 1 : position;
}

// Consumes a type suffix right after a hex or octal number: "%" needs the
// read value in the 16-bit range, "&" the signed digits in the 32-bit range.
std::size_t TakeBasedSuffix(std::string_view entry, std::size_t position, const BasedNumber& number,
                            std::int32_t value) {
  const unsigned char c = CharAt(entry, position);
  const double signedDigits = number.negative ? -static_cast<double>(number.digits) : number.digits;
  if (c == '%' && !IsShortRange(value)) RaiseError(kTypeMismatch);
  if (c == '&' && !IsLongRange(signedDigits)) RaiseError(kTypeMismatch);
  return c == '!' || c == '#' || c == '%' || c == '&' ? position + 1 : position;
}

// Rounds to single precision, ties to even. Raises error 6 for a value that
// would round to an infinity; a value below the range becomes a denormal or 0.
float ToSingle(double value) {
  if (std::fabs(value) >= kSingleOverflow) RaiseError(kOverflow);
  return static_cast<float>(value);
}

}  // namespace

NumberItem ScanNumberItem(std::string_view entry, std::size_t position) {
  position = SkipBlanks(entry, position);
  float value = 0.0f;
  if (CharAt(entry, position) == '&') {
    const BasedNumber number = ReadBased(entry, position);
    const std::int32_t whole = BasedValue(number, CharAt(entry, position) == '&');
    position = TakeBasedSuffix(entry, position, number, whole);
    value = static_cast<float>(whole);
  } else {
    const DecimalNumber number = ReadDecimal(entry, position);
    const double exact = DecimalValue(number);
    position = TakeDecimalSuffix(entry, position, number, exact);
    value = ToSingle(exact);
  }
  position = SkipBlanks(entry, position);
  return {value, position, CharAt(entry, position)};
}
