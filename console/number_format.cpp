// The text of a printed number. The digits are cut from the exact decimal
// value of the single-precision number with integer arithmetic only: the value
// is m times 2 to the power e, and the first 8 significant digits of it are
// found by truncation, which is all that rounding half up to 7 digits needs.
#include "console/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 Wide;

// base^0, base^1, ...: the first Count powers.
template <std::size_t Count>
constexpr std::array<Wide, Count> MakePowers(Wide base) {
  std::array<Wide, Count> powers{};
  Wide power = 1;
  for (Wide& slot : powers) {
    slot = power;
    power *= base;
  }
  return powers;
}

// 5^0 to 5^55: a float's value times a power of ten of up to 10^53 is formed
// as m times 5^j times a power of two.
constexpr std::array<Wide, 56> kPowersOfFive = MakePowers<56>(5);

// 10^0 to 10^31: a whole value above 10^8 is divided by one of them.
constexpr std::array<Wide, 32> kPowersOfTen = MakePowers<32>(10);

// The magnitude of a nonzero finite float: significand times 2 to the power
// exponent, the significand below 2^24.
struct BinaryValue {
  std::uint32_t significand;
  int exponent;
};

// The value as 0.d1d2...d8 (dropped digits cut off) times 10^point; digits
// holds d1...d8 as a whole number from 10^7 to 10^8 - 1.
struct LeadingDigits {
  std::uint32_t digits;
  int point;
};

// The value as 0.d1...dn times 10^point, n from 1 to 7, with no trailing zero.
struct PrintedDigits {
  char text[7];
  int count;
  int point;
};

BinaryValue Decompose(std::uint32_t bits) {
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  const int biased = static_cast<int>((bits >> 23) & 0xFFu);
  if (biased == 0) return {fraction, -149};  // denormal
  return {fraction | 0x800000u, biased - 150};
}

// floor(b * log10(2)), exact for the binary exponents of floats.
int FloorLog10OfPowerOfTwo(int b) { return (b * 78913) >> 18; }

// floor(significand * 5^j / 2^shift): the product has up to 24 + 128 bits and
// is held in three 64-bit limbs; the shift is at most 97 (the smallest
// denormal) and the quotient is known to be below 2^32.
std::uint32_t ShiftedProduct(std::uint32_t significand, Wide powerOfFive, int shift) {
  const Wide low = static_cast<std::uint64_t>(powerOfFive) * static_cast<Wide>(significand);
  const Wide high = static_cast<std::uint64_t>(powerOfFive >> 64) * static_cast<Wide>(significand);
  const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
  const std::uint64_t limb0 = static_cast<std::uint64_t>(low);
  const std::uint64_t limb1 = static_cast<std::uint64_t>(middle);
  const std::uint64_t limb2 =
      static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64);
  if (shift >= 64) {
    const Wide upper = (static_cast<Wide>(limb2) << 64) | limb1;
    return static_cast<std::uint32_t>(upper >> (shift - 64));
  }
  const Wide lower = (static_cast<Wide>(limb1) << 64) | limb0;
  return static_cast<std::uint32_t>(lower >> shift);
}

// floor(value * 10^scale), which the caller knows to be below 2 * 10^8.
std::uint32_t ScaledValue(BinaryValue value, int scale) {
  if (scale >= 0) {
    const int shift = value.exponent + scale;
    if (shift >= 0) {
      const std::uint64_t product = static_cast<std::uint64_t>(kPowersOfFive[scale]) * value.significand;
      return static_cast<std::uint32_t>(product << shift);
    }
    return ShiftedProduct(value.significand, kPowersOfFive[scale], -shift);
  }
  // A whole value of 10^8 or more: the exponent is positive here.
  const Wide whole = static_cast<Wide>(value.significand) << value.exponent;
  const Wide divisor = kPowersOfTen[-scale];
  if ((whole >> 64) == 0) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole) /
                                      static_cast<std::uint64_t>(divisor));
  }
  return static_cast<std::uint32_t>(whole / divisor);
}

LeadingDigits FirstEightDigits(BinaryValue value) {
  // 2^b <= value < 2^(b+1); the estimated point is the true one or one less.
  const int b = value.exponent + static_cast<int>(std::bit_width(value.significand)) - 1;
  int point = FloorLog10OfPowerOfTwo(b) + 1;
  std::uint32_t digits = ScaledValue(value, 8 - point);
  if (digits >= 100000000u) {
    digits /= 10;
    ++point;
  }
  return {digits, point};
}

// Cuts 8 digits to 7, halves up, and drops the trailing zeros.
PrintedDigits RoundToSevenDigits(LeadingDigits leading) {
  std::uint32_t digits = leading.digits / 10 + (leading.digits % 10 >= 5 ? 1 : 0);
  int point = leading.point;
  if (digits == 10000000u) {
    digits = 1000000u;
    ++point;
  }
  int count = 7;
  while (digits % 10 == 0) {
    digits /= 10;
    --count;
  }
  PrintedDigits printed{};
  printed.count = count;
  printed.point = point;
  for (int i = count - 1; i >= 0; --i) {
    printed.text[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  return printed;
}

char* WriteFixed(const PrintedDigits& printed, char* out) {
  const int count = printed.count;
  const int point = printed.point;
  if (point <= 0) {
    *out++ = '.';
    for (int i = 0; i < -point; ++i) *out++ = '0';
    std::memcpy(out, printed.text, static_cast<std::size_t>(count));
    return out + count;
  }
  if (point >= count) {
    out = std::copy_n(printed.text, count, out);
    for (int i = count; i < point; ++i) *out++ = '0';
    return out;
  }
  std::memcpy(out, printed.text, static_cast<std::size_t>(point));
  out += point;
  *out++ = '.';
  std::memcpy(out, printed.text + point, static_cast<std::size_t>(count - point));
  return out + (count - point);
}

char* WriteExponentForm(const PrintedDigits& printed, char* out) {
  *out++ = printed.text[0];
  if (printed.count > 1) {
    *out++ = '.';
    std::memcpy(out, printed.text + 1, static_cast<std::size_t>(printed.count - 1));
    out += printed.count - 1;
  }
  const int exponent = printed.point - 1;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  *out++ = static_cast<char>('0' + magnitude / 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

}  // namespace

int FormatNumber(float value, char* out) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t magnitudeBits = bits & 0x7FFFFFFFu;
  char* end = out;
  if (magnitudeBits == 0) {  // either zero
    *end++ = ' ';
    *end++ = '0';
    return 2;
  }
  *end++ = (bits >> 31) != 0 ? '-' : ' ';
  const PrintedDigits printed = RoundToSevenDigits(FirstEightDigits(Decompose(magnitudeBits)));
  const bool fixed = printed.point <= 7 && printed.count - printed.point <= 7;
  end = fixed ? WriteFixed(printed, end) : WriteExponentForm(printed, end);
  return static_cast<int>(end - out);
}

std::string FormatNumber(float value) {
  char text[kNumberTextCapacity];
  const int length = FormatNumber(value, text);
  return std::string(text, static_cast<std::size_t>(length));
}
