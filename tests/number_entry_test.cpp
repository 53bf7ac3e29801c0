// The reading of typed numbers: the accepted forms with their values, the
// position and the next character they leave, and the entries refused with
// "Overflow" or a type mismatch.
#include "console/number_entry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "console/run_time_error.h"

namespace {

struct EntryCase {
  std::string_view entry;
  std::size_t start;
  int error;  // 0 when the entry reads
  float value;
  std::size_t position;
  unsigned char next;
};

EntryCase Reads(std::string_view entry, float value, std::size_t position, unsigned char next = 0,
                std::size_t start = 0) {
  return {entry, start, 0, value, position, next};
}

EntryCase Fails(std::string_view entry, int error) { return {entry, 0, error, 0.0f, 0, 0}; }

TEST(ScanNumberItem, ReadsAndRefusesTheListedEntries) {
  const EntryCase cases[] = {
      // Forms of 1.5; blanks inside a decimal number are ignored.
      Reads("1.5", 1.5f, 3),
      Reads("1.50", 1.5f, 4),
      Reads("+1.5", 1.5f, 4),
      Reads("15E-1", 1.5f, 5),
      Reads(".15E1", 1.5f, 5),
      Reads("15D-1", 1.5f, 5),
      Reads("15d-1", 1.5f, 5),
      Reads("1 . 5", 1.5f, 5),
      Reads("- 1 . 5 E 3", -1500.0f, 11),
      Reads("1 000", 1000.0f, 5),
      Reads("1 2", 12.0f, 3),
      Reads(" \t7 \n", 7.0f, 5),
      // Nearest single-precision values, ties to even.
      Reads("0.1", 0.1f, 3),
      Reads("16777217", 16777216.0f, 8),
      Reads("16777219", 16777220.0f, 8),
      Reads("1E-40", 1E-40f, 5),
      Reads("1.4E-45", std::bit_cast<float>(1u), 7),
      // Digits past the 18th are dropped but keep the magnitude; leading
      // zeros are not significant.
      Reads("1234567890123456789", static_cast<float>(1.23456789012345678e18), 19),
      Reads("123456789012345678901234567890", static_cast<float>(1.23456789012345678e29), 30),
      Reads("0000000000000000000000012.5", 12.5f, 27),
      // Around 1.000000178813934215..., halfway between the double 1 + 3 * 2^-24
      // (itself halfway between two floats, so it rounds to the even one) and
      // the double below it: the 18th digit decides, and a 19th is cut off.
      Reads("1.00000017881393422", 0x1.000004p0f, 19),
      Reads("1.00000017881393421", 0x1.000002p0f, 19),
      Reads("1.000000178813934219", 0x1.000002p0f, 20),
      Reads("0.000000000000000000000000000000000000000001", 1E-42f, 44),
      // The edge of the single-precision range.
      Reads("3.4028235E38", 3.4028235E38f, 12),
      Reads("3.4028235677973362E38", 3.4028235E38f, 21),
      Fails("340282356779733661637539395458142568448", 6),  // 2^128 - 2^103
      Fails("3.40282357E38", 6),
      Fails("3.5E38", 6),
      Fails("-3.5E38", 6),
      Fails("4E38", 6),
      Fails("1E39", 6),
      Fails("1D400", 6),
      Fails("1234567890123456789012345678901234567890", 6),
      Fails("1E99999999999999999999999", 6),
      // Below the range: 0, no error.
      Reads("1E-50", 0.0f, 5),
      Reads("1E-400", 0.0f, 6),
      Reads("1E-99999999999999999999999", 0.0f, 26),
      Reads("0E99999999999", 0.0f, 13),
      // No digits, or only zeros: +0.
      Reads("", 0.0f, 0),
      Reads("-", 0.0f, 1),
      Reads(".", 0.0f, 1),
      Reads("-0", 0.0f, 2),
      Reads("-0.000", 0.0f, 6),
      Reads("E5", 0.0f, 2),
      // An exponent letter with no digits is the exponent 0.
      Reads("1.5E", 1.5f, 4),
      Reads("12 D", 12.0f, 4),
      Reads("2E+", 2.0f, 3),
      // The number ends at the first character that cannot continue it.
      Reads("12abc", 12.0f, 2, 'a'),
      Reads("1.5 cm", 1.5f, 4, 'c'),
      Reads("1.2.3", 1.2f, 3, '.'),
      Reads("+-5", 0.0f, 1, '-'),
      Reads("1E+-5", 1.0f, 3, '-'),
      Reads("1,5", 1.0f, 1, ','),
      Reads(" 12 , 3", 12.0f, 4, ','),
      Reads("1.5,2.5", 2.5f, 7, 0, 4),
      Reads("-&H1", 0.0f, 2, 'H'),  // a lone sign with the suffix "&"
      // Hex and octal: 16-bit two's complement unless "&" follows or the
      // value lies outside 0 to 65535.
      Reads("&HFFFF", -1.0f, 6),
      Reads("&HFFFF&", 65535.0f, 7),
      Reads("&H8000", -32768.0f, 6),
      Reads("&H7FFF", 32767.0f, 6),
      Reads("&H10000", 65536.0f, 7),
      Reads("&HFFFFFFFF", -1.0f, 10),
      Reads("&hff", 255.0f, 4),
      Reads("&O17", 15.0f, 4),
      Reads("&o17", 15.0f, 4),
      Reads("&17", 15.0f, 3),
      Reads("&O37777777777", -1.0f, 13),
      Reads("&H000000000001", 1.0f, 14),
      Reads("&H", 0.0f, 2),
      Reads("&H-1", -1.0f, 4),
      Reads("&H-8000", -32768.0f, 7),
      Reads("&H7FFFFFFF&", 2147483648.0f, 11),
      // Blanks end a hex or octal number; so does a digit outside the base.
      Reads("&H1 2", 1.0f, 4, '2'),
      Reads("&H 1", 0.0f, 3, '1'),
      Reads("&HG", 0.0f, 2, 'G'),
      Reads("&8", 0.0f, 1, '8'),
      Reads("&O18", 1.0f, 3, '8'),
      Reads("&H1 %", 1.0f, 4, '%'),
      // Digits beyond 32 bits are refused.
      Fails("&H100000000", 6),
      Fails("&O40000000000", 6),
      // Type suffixes.
      Reads("5%", 5.0f, 2),
      Reads("5&", 5.0f, 2),
      Reads("-5%", -5.0f, 3),
      Reads("5.5#", 5.5f, 4),
      Reads("5.5!", 5.5f, 4),
      Reads("12 %", 12.0f, 4),
      Reads("5 ! ", 5.0f, 4),
      Reads("32767%", 32767.0f, 6),
      Reads("-32768%", -32768.0f, 7),
      Reads("2147483647&", 2147483648.0f, 11),
      Reads("-2147483648&", -2147483648.0f, 12),
      Reads("&HFFFF%", -1.0f, 7),
      Reads("&H-80000000&", -2147483648.0f, 12),
      Fails("5.5%", 13),
      Fails("5.%", 13),
      Fails("40000%", 13),
      Fails("32768%", 13),
      Fails("1E2%", 13),
      Fails("5.5&", 13),
      Fails("1E2&", 13),
      Fails("3000000000&", 13),
      Fails("2147483648&", 13),
      Fails("&H10000%", 13),
      Fails("&HFFFFFFFF&", 13),
      Fails("&H80000000&", 13),
      // The suffix is checked before the rounding to single precision, the
      // double range before the suffix.
      Fails("1E39%", 13),
      Fails("1E39!", 6),
      Fails("1E400%", 6),
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry \"" << c.entry << "\" from " << c.start);
    if (c.error != 0) {
      try {
        ScanNumberItem(c.entry, c.start);
        ADD_FAILURE() << "no error";
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number, c.error);
      }
      continue;
    }
    const NumberItem item = ScanNumberItem(c.entry, c.start);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(item.value), std::bit_cast<std::uint32_t>(c.value))
        << item.value << " instead of " << c.value;
    EXPECT_EQ(item.position, c.position);
    EXPECT_EQ(item.next, c.next);
  }
}

// Nine significant digits name every float: each reads back exactly, denormals
// and both ends of the range included.
TEST(ScanNumberItem, NineDigitsReadBackEveryFloat) {
  std::mt19937 random(1987u);
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t bits = static_cast<std::uint32_t>(random());
    if ((bits & 0x7F800000u) == 0x7F800000u) bits &= 0xFF7FFFFFu;
    const float value = std::bit_cast<float>(bits);
    char text[32];
    std::snprintf(text, sizeof text, i % 2 == 0 ? "%.9E" : "%.9e", static_cast<double>(value));
    const NumberItem item = ScanNumberItem(text, 0);
    const std::uint32_t expected = value == 0.0f ? 0u : bits;  // a typed zero is +0
    ASSERT_EQ(std::bit_cast<std::uint32_t>(item.value), expected) << text;
  }
}

// A decimal reads as the double nearest to it (for the first 18 significant
// digits), rounded to single precision: the C library's strtod, which rounds
// exactly, is the reference. Random texts of every size, and decimals of 17
// and 18 digits that lie just beside a midpoint between two doubles, where a
// conversion that is not exact goes wrong.
TEST(ScanNumberItem, DecimalsRoundAsTheNearestDouble) {
  std::mt19937_64 random(2024u);
  const auto expected = [](const char* text, int& error) {
    const double nearest = std::strtod(text, nullptr);
    error = std::fabs(nearest) >= 0x1.ffffffp127 ? 6 : 0;
    return static_cast<float>(nearest);
  };
  for (int i = 0; i < 300000; ++i) {
    char text[64];
    if (i % 3 == 0) {
      // Random digits, a point somewhere, an exponent anywhere in the double range and beyond.
      const int count = 1 + static_cast<int>(random() % 18);
      int at = 0;
      if (random() % 2) text[at++] = '-';
      const int point = static_cast<int>(random() % static_cast<std::uint64_t>(count + 1));
      for (int d = 0; d < count; ++d) {
        if (d == point) text[at++] = '.';
        text[at++] = static_cast<char>((d == 0 ? '1' + random() % 9 : '0' + random() % 10));
      }
      std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "E%d",
                    static_cast<int>(random() % 800) - 400);
    } else {
      // Beside the midpoint above a random double, written with 17 or 18
      // significant digits. A wrong double shows in single precision where
      // the double is a single-precision midpoint (a tie) or one of its two
      // neighbours, so most of these lie half a double's unit from one.
      const std::uint64_t bits = random();
      double low = std::bit_cast<double>(bits & 0x7FEFFFFFFFFFFFFFu);
      if (i % 3 == 2) {
        const float single = std::bit_cast<float>(static_cast<std::uint32_t>(bits) & 0x7F7FFFFFu);
        const double tie =
            (static_cast<double>(single) + static_cast<double>(std::nextafter(single, 1e30f))) / 2;
        low = bits >> 63 ? tie : std::nextafter(tie, 0.0);
      }
      const long double midpoint =
          (static_cast<long double>(low) + static_cast<long double>(std::nextafter(low, 1e300))) / 2;
      std::snprintf(text, sizeof text, i % 2 ? "%.16LE" : "%.17LE", midpoint);
    }
    int error = 0;
    const float value = expected(text, error);
    SCOPED_TRACE(text);
    try {
      const NumberItem item = ScanNumberItem(text, 0);
      ASSERT_EQ(error, 0);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(item.value), std::bit_cast<std::uint32_t>(value));
    } catch (const RunTimeError& raised) {
      ASSERT_EQ(raised.number, error);
    }
  }
}

}  // namespace
