// The text of a printed number written again from the rules of the number
// format, for the fuzz checks: the exact decimal expansion of the float in
// decimal digits, cut to 7 significant digits with halves rounded up, trailing
// zeros dropped, and the fixed form whenever it needs no more than 7 digits
// before the point and no more than 7 after it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace number_reference {

// Decimal digits, most significant first, times a small factor.
inline void MultiplyDigits(std::string& digits, int factor) {
  int carry = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const int product = (*it - '0') * factor + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  while (carry > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
}

// FormatNumber's text of `value`, without the trailing blank.
inline std::string Format(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
  if (magnitude == 0) return " 0";
  const std::string sign = (bits >> 31) != 0 ? "-" : " ";

  // The magnitude is significand times 2 to the power exponent.
  const int biased = static_cast<int>(magnitude >> 23);
  const std::uint32_t significand =
      biased == 0 ? (magnitude & 0x7FFFFFu) : ((magnitude & 0x7FFFFFu) | 0x800000u);
  const int exponent = biased == 0 ? -149 : biased - 150;

  // Its exact decimal value: the digits of significand * 2^exponent, or of
  // significand * 5^-exponent with the point -exponent places from the right.
  std::string digits = std::to_string(significand);
  int point;  // digits standing before the point
  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) MultiplyDigits(digits, 2);
    point = static_cast<int>(digits.size());
  } else {
    for (int i = 0; i < -exponent; ++i) MultiplyDigits(digits, 5);
    point = static_cast<int>(digits.size()) + exponent;
  }
  // Leading zeros out: the value is 0.digits times 10^point.
  while (digits.size() > 1 && digits[0] == '0') {
    digits.erase(0, 1);
    --point;
  }

  // Seven significant digits, halves up; a carry out of the first digit
  // makes a 1 one place further left.
  if (digits.size() > 7) {
    const bool up = digits[7] >= '5';
    digits.resize(7);
    if (up) {
      int i = 6;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
        digits[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        digits = "1" + digits.substr(0, 6);
        ++point;
      } else {
        ++digits[static_cast<std::size_t>(i)];
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  if (point <= 7 && count - point <= 7) {
    if (point <= 0) return sign + "." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    if (point >= count) return sign + digits + std::string(static_cast<std::size_t>(point - count), '0');
    return sign + digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  std::string text = sign + digits.substr(0, 1);
  if (count > 1) text += "." + digits.substr(1);
  const int power = point - 1;
  const int size = power < 0 ? -power : power;
  text += power < 0 ? "E-" : "E+";
  text += static_cast<char>('0' + size / 10);
  text += static_cast<char>('0' + size % 10);
  return text;
}

}  // namespace number_reference
