// The arithmetic of the calculations: single-precision stored values and
// 80-bit extended intermediates, every operation rounded on its own, and the
// faults that raise run-time errors.
#pragma once

#include <limits>

// The one place where the program relies on long double being the x87 80-bit
// extended format, with its 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64,
              "intermediate values need the 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<float>::is_iec559, "stored values are IEEE 754 single precision");

// An intermediate value.
struct Extended {
  long double value;
};

// A stored value (a member or a constant) as an intermediate, exactly.
inline Extended Load(float stored) { return Extended{static_cast<long double>(stored)}; }

// Each result is rounded to the extended format. Overflow raises error 6;
// division of a value other than 0 by 0 raises 11, 0 / 0 raises 6.
Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);

// The square root; error 5 below 0. The root of -0 is -0.
Extended SquareRoot(Extended a);

// The base raised to the exponent; for the exponent 2 the exact square,
// rounded to the extended format.
Extended Power(Extended base, Extended exponent);

// The largest whole number not above the value.
Extended WholePart(Extended a);

// The value rounded to the nearest whole number, ties to even, as a 16-bit
// slot number; error 6 outside -32768 to 32767.
int SlotNumber(Extended a);

// True only when a is strictly greater than b.
inline bool Greater(Extended a, Extended b) { return a.value > b.value; }

// The value rounded to single precision, for a store or for printing; error 6
// when it rounds beyond the single-precision range.
float Store(Extended a);
