// Whole parts of doubles, computed here: where the processor has no
// instruction for them (x86-64 before SSE4.1), a compiler calls the
// mathematical library's floor, which the program otherwise does not need.
#pragma once

// x rounded downward to a whole number, as floor gives it: infinities, not a
// number and zeros (their sign kept) as they are.
constexpr double FloorOf(double x) {
  // From 2^52 on every double is whole.
  if (x == 0 || !(x > -0x1p52 && x < 0x1p52)) return x;
  const auto truncated = static_cast<double>(static_cast<long long>(x));
  return truncated > x ? truncated - 1 : truncated;
}

// True when x is a whole number (not an infinity, not a number).
constexpr bool IsWholeNumber(double x) { return x - x == 0 && FloorOf(x) == x; }
