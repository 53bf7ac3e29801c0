// Readings of the items of a typed line written again, straight from the
// rules of the entry syntax and apart from the program's own scanners, so that
// the fuzz checks can compare the two: numbers (decimal, hex and octal, type
// suffixes, blanks) and texts (plain and quoted).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace item_reference {

inline unsigned char CharAt(std::string_view entry, std::size_t position) {
  return position < entry.size() ? static_cast<unsigned char>(entry[position]) : 0;
}

// The blanks that the item scans pass over: the editor puts only 32 into an
// entry, but 9 and 10 are skipped as well.
inline bool IsBlank(unsigned char c) { return c == 32 || c == 9 || c == 10; }

inline bool IsDecimalDigit(unsigned char c) { return c >= '0' && c <= '9'; }

inline std::size_t SkipBlanks(std::string_view entry, std::size_t position) {
  while (IsBlank(CharAt(entry, position))) ++position;
  return position;
}

// What reading a numeric item gives: an error, or a value, the position after
// the item and the character there.
struct NumberReading {
  int error = 0;  // 6 or 13; 0 when the item reads
  float value = 0.0f;
  std::size_t position = 0;
  unsigned char next = 0;
};

inline NumberReading Failed(int error) {
  NumberReading reading;
  reading.error = error;
  return reading;
}

inline NumberReading Read(float value, std::string_view entry, std::size_t position) {
  NumberReading reading;
  reading.value = value;
  reading.position = SkipBlanks(entry, position);
  reading.next = CharAt(entry, reading.position);
  return reading;
}

// A decimal number is read on the characters that are not blanks, as if
// the blanks had been taken out of the entry: `at` keeps where each one stands.
inline NumberReading ReadDecimal(std::string_view entry, std::size_t start) {
  std::vector<std::size_t> at;
  for (std::size_t i = start; i < entry.size(); ++i) {
    if (!IsBlank(static_cast<unsigned char>(entry[i]))) at.push_back(i);
  }
  const auto c = [&](std::size_t k) -> unsigned char {
    return k < at.size() ? static_cast<unsigned char>(entry[at[k]]) : 0;
  };

  std::size_t k = 0;
  bool negative = false;
  if (c(k) == '+' || c(k) == '-') negative = c(k++) == '-';
  // The mantissa as a C library number: every significant digit past the
  // 18th becomes a 0, which keeps the magnitude and drops the digit.
  std::string mantissa;
  bool point = false;
  int significant = 0;
  for (; IsDecimalDigit(c(k)) || (c(k) == '.' && !point); ++k) {
    if (c(k) == '.') {
      point = true;
      mantissa += '.';
      continue;
    }
    if (c(k) != '0' || significant > 0) ++significant;
    mantissa += significant > 18 ? '0' : static_cast<char>(c(k));
  }
  bool exponent = false;
  bool exponentNegative = false;
  std::string exponentDigits;
  if (c(k) == 'E' || c(k) == 'e' || c(k) == 'D' || c(k) == 'd') {
    exponent = true;
    ++k;
    if (c(k) == '+' || c(k) == '-') exponentNegative = c(k++) == '-';
    for (; IsDecimalDigit(c(k)); ++k) {
      if (exponentDigits.empty() && c(k) == '0') continue;
      exponentDigits += static_cast<char>(c(k));
    }
  }
  const unsigned char suffix = c(k);
  const bool hasSuffix = suffix == '!' || suffix == '#' || suffix == '%' || suffix == '&';
  const std::size_t end = k + (hasSuffix ? 1 : 0);
  const std::size_t position = end < at.size() ? at[end] : entry.size();

  double exact = 0.0;
  if (significant > 0) {
    // A mantissa of at most 255 digits times 10^999999 is far out of the
    // double range either way, so longer exponents change nothing.
    if (exponentDigits.size() > 6) exponentDigits = "999999";
    std::string text = negative ? "-0" : "0";
    text += mantissa;
    text += exponentNegative ? "e-" : "e+";
    text += exponentDigits.empty() ? "0" : exponentDigits;
    exact = std::strtod(text.c_str(), nullptr);
  }
  if (std::isinf(exact)) return Failed(6);
  const bool whole = !point && !exponent;
  if (suffix == '%' && !(whole && exact >= -32768.0 && exact <= 32767.0)) return Failed(13);
  if (suffix == '&' && !(whole && exact >= -2147483648.0 && exact <= 2147483647.0)) return Failed(13);
  const auto single = static_cast<float>(exact);
  if (std::isinf(single)) return Failed(6);
  return Read(single, entry, position);
}

// A hex or octal number from the "&" at `start`. Blanks end it.
inline NumberReading ReadBased(std::string_view entry, std::size_t start) {
  std::size_t i = start + 1;
  unsigned base = 8;
  if (CharAt(entry, i) == 'H' || CharAt(entry, i) == 'h') {
    base = 16;
    ++i;
  } else if (CharAt(entry, i) == 'O' || CharAt(entry, i) == 'o') {
    ++i;
  }
  bool negative = false;
  if (CharAt(entry, i) == '+' || CharAt(entry, i) == '-') negative = CharAt(entry, i++) == '-';
  std::int64_t digits = 0;
  for (;; ++i) {
    const unsigned char d = CharAt(entry, i);
    unsigned value = 99;
    if (IsDecimalDigit(d)) value = d - '0';
    if (d >= 'a' && d <= 'f') value = d - 'a' + 10;
    if (d >= 'A' && d <= 'F') value = d - 'A' + 10;
    if (value >= base) break;
    digits = digits * base + value;
    // Digits beyond 32 bits are refused as too large.
    if (digits > 4294967295LL) return Failed(6);
  }
  // The digits with their sign, taken modulo 2^32 as a 32-bit accumulator holds them.
  const std::int64_t signedDigits = negative ? -digits : digits;
  const std::int64_t gathered = ((signedDigits % 4294967296LL) + 4294967296LL) % 4294967296LL;
  const unsigned char after = CharAt(entry, i);
  std::int64_t value = 0;
  if (gathered <= 65535 && after != '&') {
    value = gathered >= 32768 ? gathered - 65536 : gathered;
  } else {
    value = gathered >= 2147483648LL ? gathered - 4294967296LL : gathered;
  }
  if (after == '%' && (value < -32768 || value > 32767)) return Failed(13);
  if (after == '&' && (signedDigits < -2147483648LL || signedDigits > 2147483647LL)) return Failed(13);
  if (after == '!' || after == '#' || after == '%' || after == '&') ++i;
  return Read(static_cast<float>(value), entry, i);
}

inline NumberReading ReadNumber(std::string_view entry, std::size_t position) {
  const std::size_t start = SkipBlanks(entry, position);
  return CharAt(entry, start) == '&' ? ReadBased(entry, start) : ReadDecimal(entry, start);
}

struct TextReading {
  std::string text;
  std::size_t position = 0;
  unsigned char next = 0;
};

inline TextReading ReadText(std::string_view entry, std::size_t position) {
  TextReading reading;
  std::size_t i = SkipBlanks(entry, position);
  if (CharAt(entry, i) == '"') {
    // Everything up to the closing quote, blanks included; without one, the
    // rest of the entry.
    for (++i; i < entry.size() && entry[i] != '"'; ++i) reading.text += entry[i];
    if (i < entry.size()) i = SkipBlanks(entry, i + 1);
    reading.position = i;
    reading.next = CharAt(entry, i);
    return reading;
  }
  std::string blanks;  // held back until a character follows them
  for (; i < entry.size() && entry[i] != ','; ++i) {
    if (entry[i] == ' ') {
      blanks += ' ';
    } else {
      reading.text += blanks;
      blanks.clear();
      reading.text += entry[i];
    }
  }
  reading.position = i;
  reading.next = CharAt(entry, i);
  return reading;
}

}  // namespace item_reference
