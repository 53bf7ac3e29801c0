// The text of printed numbers: the listed cases, every two-decimal value up to
// 999.99, a slow exact reference over many floats, and texts read back by the
// number entry.
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console/number_entry.h"

namespace {

struct FormatCase {
  float value;
  const char* text;
};

TEST(FormatNumber, PrintsTheListedCases) {
  const FormatCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.01f, " .01"},  // held as 0.0099999998: the rounding carries
      {0.45f, " .45"},
      {12.3f, " 12.3"},
      {39.0f, " 39"},
      {123.4567f, " 123.4567"},
      {1234.5678f, " 1234.568"},
      {1234567.0f, " 1234567"},
      {1234568.5f, " 1234569"},  // an exact half rounds up, not to even
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {16777217.0f, " 1.677722E+07"},
      {0.1234567f, " .1234567"},
      {0.12345678f, " .1234568"},
      {0.01234567f, " 1.234567E-02"},
      {0.0123f, " .0123"},
      {0.0000125f, " .0000125"},
      {0.00001234f, " 1.234E-05"},
      {0.00001f, " .00001"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.00000001f, " 1E-08"},
      {2.0f / 3.0f, " .6666667"},
      {0.099999994f, " 9.999999E-02"},
      {-123.456f, "-123.456"},
      {3.4028235E+38f, " 3.402823E+38"},
      {1E-40f, " 9.999946E-41"},
      // Beyond the list: the longest text, the extreme exponents, a carry
      // that moves the exponent, and fixed-form texts with a minus sign.
      {-3.4028235E+38f, "-3.402823E+38"},
      {1.4E-45f, " 1.401298E-45"},
      {1.17549435E-38f, " 1.175494E-38"},
      {1E+38f, " 1E+38"},  // held as 9.99999968E+37
      {-0.0000125f, "-.0000125"},
      {-9999999.0f, "-9999999"},
      {-1.5E-07f, "-1.5E-07"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << "value " << c.value;
    char text[kNumberTextCapacity];
    const int length = FormatNumber(c.value, text);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), c.text);
  }
}

// .01 to 999.99 as typed: the small error of the stored value never shows.
TEST(FormatNumber, TwoDecimalValuesPrintAsTyped) {
  for (int k = 1; k <= 99999; ++k) {
    const int whole = k / 100;
    const int cents = k % 100;
    char decimal[16];
    std::snprintf(decimal, sizeof decimal, "%d.%02d", whole, cents);
    float value = 0.0f;
    std::from_chars(decimal, decimal + std::strlen(decimal), value);
    std::string expected = " ";
    if (whole != 0) expected += std::to_string(whole);
    if (cents != 0) {
      expected += '.';
      expected += static_cast<char>('0' + cents / 10);
      if (cents % 10 != 0) expected += static_cast<char>('0' + cents % 10);
    }
    ASSERT_EQ(FormatNumber(value), expected) << decimal;
  }
}

// A number's digits d1...dn (no trailing zero) and point position P: the value
// is 0.d1...dn times 10^P.
struct DecimalDigits {
  std::string digits;
  int point = 0;
};

// The first 7 significant digits of the exact decimal expansion, halves up.
// The expansion of a float as a double with 120 digits after the point is
// exact: no float needs more than 105 significant digits.
DecimalDigits ExactReference(float value) {
  char expansion[160];
  std::snprintf(expansion, sizeof expansion, "%.120e", static_cast<double>(std::fabs(value)));
  std::string digits(1, expansion[0]);
  digits.append(expansion + 2, 7);  // d1 to d8
  int point = std::atoi(std::strchr(expansion, 'e') + 1) + 1;
  const bool roundUp = digits[7] >= '5';
  digits.resize(7);
  int i = 6;
  for (; roundUp && i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
    digits[static_cast<std::size_t>(i)] = '0';
  }
  if (roundUp && i >= 0) ++digits[static_cast<std::size_t>(i)];
  if (roundUp && i < 0) {  // seven nines: 1 one place further left
    digits.assign(1, '1');
    ++point;
  }
  while (digits.back() == '0') digits.pop_back();
  return {digits, point};
}

// Reads a printed text back into its digits and point position, and tells
// whether it took the exponent form.
DecimalDigits ParsePrinted(const std::string& text, bool& exponentForm) {
  const std::size_t e = text.find('E');
  exponentForm = e != std::string::npos;
  const std::string body = text.substr(1, exponentForm ? e - 1 : std::string::npos);
  const std::size_t dot = body.find('.');
  std::string digits = body;
  if (dot != std::string::npos) digits.erase(dot, 1);
  const std::size_t first = digits.find_first_not_of('0');
  int point = dot == std::string::npos ? static_cast<int>(body.size()) : static_cast<int>(dot);
  point -= static_cast<int>(first);
  digits = digits.substr(first);
  while (digits.back() == '0') digits.pop_back();
  if (exponentForm) point = std::atoi(text.c_str() + e + 1) + 1;
  return {digits, point};
}

void ExpectMatchesReference(float value) {
  const std::string text = FormatNumber(value);
  const DecimalDigits expected = ExactReference(value);
  bool exponentForm = false;
  const DecimalDigits printed = ParsePrinted(text, exponentForm);
  const int count = static_cast<int>(expected.digits.size());
  const bool fixedExpected = expected.point <= 7 && count - expected.point <= 7;
  ASSERT_EQ(printed.digits, expected.digits) << text << " bits " << std::bit_cast<std::uint32_t>(value);
  ASSERT_EQ(printed.point, expected.point) << text;
  ASSERT_EQ(exponentForm, !fixedExpected) << text;
  ASSERT_EQ(text[0], value < 0 ? '-' : ' ') << text;
  ASSERT_LE(text.size(), 13u) << text;
}

float FiniteFloat(std::uint32_t bits) {
  if ((bits & 0x7F800000u) == 0x7F800000u) bits &= 0xFF7FFFFFu;  // an infinity or NaN: lower the exponent
  return std::bit_cast<float>(bits);
}

TEST(FormatNumber, DigitsMatchTheExactExpansion) {
  // Every binade, denormals included, at its ends and at spread significands.
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (std::uint32_t fraction = 0; fraction < 0x800000u; fraction += 4099) {
      for (const std::uint32_t f : {fraction, 0x7FFFFFu - fraction}) {
        const float value = std::bit_cast<float>((exponent << 23) | f);
        if (value != 0.0f) ExpectMatchesReference(value);
      }
    }
  }
  std::mt19937 random(20240611u);
  for (int i = 0; i < 300000; ++i) {
    const float value = FiniteFloat(static_cast<std::uint32_t>(random()));
    if (value != 0.0f) ExpectMatchesReference(value);
  }
}

// A printed text typed back in reads as a value that prints the same text.
TEST(FormatNumber, PrintedTextReadsBackToTheSameText) {
  std::mt19937 random(7u);
  for (int i = 0; i < 200000; ++i) {
    const float value = FiniteFloat(static_cast<std::uint32_t>(random()));
    const std::string text = FormatNumber(value);
    const NumberItem item = ScanNumberItem(text, 0);
    ASSERT_EQ(item.position, text.size()) << text;
    ASSERT_EQ(item.next, 0) << text;
    ASSERT_EQ(FormatNumber(item.value), text);
  }
}

}  // namespace
