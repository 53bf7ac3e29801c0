// The values of calc as typed: the double nearest to the shortest decimal
// that reads back as the float, held to the standard library's shortest
// conversion where it has one.
#include "cli/value_reading.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>

namespace {

double ShortestThenDouble(float value) {
  char text[32];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  double typed = 0;
  std::from_chars(text, written.ptr, typed);
  return typed;
}

void ExpectAsShortest(float value) {
  ASSERT_EQ(std::bit_cast<std::uint64_t>(AsTyped(value)),
            std::bit_cast<std::uint64_t>(ShortestThenDouble(value)))
      << "float bits " << std::hex << std::bit_cast<std::uint32_t>(value);
}

}  // namespace

TEST(AsTyped, TypedDecimalsComeBackExactly) {
  EXPECT_EQ(AsTyped(0.1f), 0.1);
  EXPECT_EQ(AsTyped(2.5f), 2.5);
  EXPECT_EQ(AsTyped(-0.3f), -0.3);
  EXPECT_EQ(AsTyped(1e-3f), 1e-3);
  EXPECT_EQ(AsTyped(0.0f), 0.0);
}

// Every power of two and its neighbours (the nearest decimal of a count of
// digits can fall below a power of two, where the floats are closer), and
// random finite floats of every magnitude.
TEST(AsTyped, AgreesWithTheShortestConversion) {
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      const std::uint32_t power = sign | exponent << 23;
      for (std::uint32_t near = 0; near < 4; ++near) {
        ExpectAsShortest(std::bit_cast<float>(power + near));
        if (exponent > 0) ExpectAsShortest(std::bit_cast<float>(power - near - 1));
      }
    }
  }
  std::mt19937 random(20261226);
  for (int i = 0; i < 300000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    if ((bits >> 23 & 0xff) == 0xff) continue;  // infinities and NaNs are never read
    ExpectAsShortest(std::bit_cast<float>(bits));
  }
}
