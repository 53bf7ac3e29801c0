// The arithmetic of the calculations: extended intermediates, single-precision
// stores, whole parts, slot numbers, comparisons, and the faults that raise
// run-time errors; and that a calculation abandoned by a fault leaves nothing
// behind that changes the next one.
#include "console/arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "coils/calc_state.h"
#include "coils/calculations.h"
#include "console/run_time_error.h"
#include "support/extended_values.h"

namespace {

// Load's result carries the bounds of a single-precision value in its type. The conversion to
// Extended drops them, so operations on L values are the checked ones, against which the second
// test measures the bounded ones.
Extended L(float stored) { return Load(stored); }

// Lets comparisons and slot numbers share one table with the arithmetic: a true comparison is
// given as Whole(1), a false one as Whole(0).
ExtendedNumber Whole(long long value) { return extended::FromInteger(value); }

// The expression is kept as a function and not as its result, because a fault is thrown while it
// is evaluated. It must be thrown inside the loop's try block, not while the table is being built.
struct ExpressionCase {
  const char* expression;
  std::function<ExtendedNumber()> evaluate;
  int error;             // 0 when the expression has a value
  ExtendedNumber value;  // compared bit for bit
};

// The expected value is a long double so that a literal such as 0xc.7ffff7aaaab038ep+3L, with 16
// hex digits or 64 bits, need not pass through a double, which would round it to 53 bits.
ExpressionCase Value(long double value, const char* expression, std::function<ExtendedNumber()> evaluate) {
  return {expression, std::move(evaluate), 0, ExtendedOf(value)};
}

// The value 0 only fills the member. When an error is expected, the loop never compares it.
ExpressionCase Fault(int error, const char* expression, std::function<ExtendedNumber()> evaluate) {
  return {expression, std::move(evaluate), error, Whole(0)};
}

// A store, as the value that the member then holds.
ExtendedNumber Stored(Extended value) { return extended::FromFloat(Store(value)); }

// Each case is reduced to one extended number or one error number, whether it tests an operation,
// a store, a comparison or a slot number. One loop can then judge them all.
TEST(Arithmetic, ExpressionsGiveTheirValuesOrTheirFaults) {
  // 30 / w is about 99.999996, so its whole part is 99. With 0.5 added first it is about
  // 100.499996, whose whole part is 100.
  const float w = 0.3f;  // typed as 0.3: slightly more than 0.3
  // This is 2^128 - 2^104, and half a unit of its last place is 2^103. A store of exactly largest
  // + 2^103 is a tie that goes to the even neighbour, 2^128, which is out of range and faults.
  // Anything less rounds back to largest.
  const float largest = std::numeric_limits<float>::max();
  // Ties to even explain several of the expected values. 16777216 + 1 lies midway between 16777216
  // and 16777218 and goes down, while 16777216 + 3 goes up to 16777220. Slot 32767.5 would become
  // 32768, past the 16-bit limit, and faults, but -32768.5 becomes -32768 and still fits. 3E38 * 2
  // is a good intermediate and faults only when stored.
  const ExpressionCase cases[] = {
      // Division and square root faults; 0 / 0 is an invalid operation.
      Fault(11, "1 / 0", [] { return (L(1) / L(0)).value; }),
      Fault(11, "-1 / 0", [] { return (L(-1) / L(0)).value; }),
      Fault(11, "1 / -0", [] { return (L(1) / L(-0.0f)).value; }),
      Fault(6, "0 / 0", [] { return (L(0) / L(0.0f)).value; }),
      Fault(6, "-0 / 0", [] { return (L(-0.0f) / L(0)).value; }),
      Fault(5, "sqrt(-4)", [] { return SquareRoot(L(-4)).value; }),
      Fault(5, "sqrt(smallest negative denormal)", [] { return SquareRoot(L(-0x1p-149f)).value; }),
      Value(-0.0L, "sqrt(-0)", [] { return SquareRoot(L(-0.0f)).value; }),
      Value(0.0L, "sqrt(0)", [] { return SquareRoot(L(0)).value; }),
      Value(2.5L, "sqrt(6.25)", [] { return SquareRoot(L(6.25f)).value; }),
      // 3 x 10 / w stays just below 100 in the extended format.
      Value(0xc.7ffff7aaaab038ep+3L, "3 * 10 / w", [&] { return (L(3) * L(10) / L(w)).value; }),
      Value(99.0L, "whole(3 * 10 / w)", [&] { return WholePart(L(3) * L(10) / L(w)).value; }),
      Value(100.0L, "whole(3 * 10 / w + 0.5)",
            [&] { return WholePart(L(3) * L(10) / L(w) + L(0.5f)).value; }),
      // Comparisons work on the intermediates as they stand.
      Value(0.0L, "300 / 60 > 5", [] { return Greater(L(300) / L(60), L(5)) ? Whole(1) : Whole(0); }),
      Value(0.0L, "5 > 300 / 60", [] { return Greater(L(5), L(300) / L(60)) ? Whole(1) : Whole(0); }),
      Value(1.0L, "16777216 + 0.5 > 16777216",
            [] { return Greater(L(16777216) + L(0.5f), L(16777216)) ? Whole(1) : Whole(0); }),
      // Squares.
      Value(9.0L, "(-3) ^ 2", [] { return Square(L(-3)).value; }),
      Value(0.0L, "0 ^ 2", [] { return Square(L(0)).value; }),
      Value(2.25L, "1.5 ^ 2", [] { return Square(L(1.5f)).value; }),
      Value(static_cast<long double>(largest) * static_cast<long double>(largest), "largest ^ 2",
            [&] { return Square(L(largest)).value; }),
      // Stores round to single precision, ties to even, and fault beyond its range.
      Value(16777216.0L, "store(16777216 + 1)", [] { return Stored(L(16777216) + L(1)); }),
      Value(16777220.0L, "store(16777216 + 3)", [] { return Stored(L(16777216) + L(3)); }),
      Value(2.0L * static_cast<long double>(3E38f), "3E38 * 2", [] { return (L(3E38f) * L(2)).value; }),
      Fault(6, "store(3E38 * 2)", [] { return Stored(L(3E38f) * L(2)); }),
      Fault(6, "store(-3E38 * 2)", [] { return Stored(L(-3E38f) * L(2)); }),
      Value(largest, "store(just below largest + half a unit)",
            [] { return Stored(Extended{ExtendedOf(0xf.fffff7fffffffffp+124L)}); }),
      Fault(6, "store(largest + half a unit)", [] { return Stored(Extended{ExtendedOf(0xf.fffff8p+124L)}); }),
      Fault(6, "1E4000 * 1E1000",
            [] { return (Extended{ExtendedOf(1E4000L)} * Extended{ExtendedOf(1E1000L)}).value; }),
      Fault(6, "-1E4932 - 1E4932",
            [] { return (Extended{ExtendedOf(-1E4932L)} - Extended{ExtendedOf(1E4932L)}).value; }),
      // Underflow is quiet: denormals, then 0 with its sign.
      Value(1E-40f, "store(1E-40)", [] { return Stored(Extended{ExtendedOf(1E-40L)}); }),
      Value(0.0L, "store(1E-46)", [] { return Stored(Extended{ExtendedOf(1E-46L)}); }),
      Value(-0.0L, "store(-1E-46)", [] { return Stored(Extended{ExtendedOf(-1E-46L)}); }),
      Value(0.0L, "store(1E-38 * 1E-38)", [] { return Stored(L(1E-38f) * L(1E-38f)); }),
      // Whole parts round towards minus infinity.
      Value(-1.0L, "whole(-0.5)", [] { return WholePart(L(-0.5f)).value; }),
      Value(1.0L, "whole(0.5 + 0.5)", [] { return WholePart(L(0.5f) + L(0.5f)).value; }),
      Value(-3.0L, "whole(-2.5)", [] { return WholePart(L(-2.5f)).value; }),
      Value(2.0L, "whole(2.7)", [] { return WholePart(L(2.7f)).value; }),
      Value(static_cast<long double>(1E30f), "whole(1E30)", [] { return WholePart(L(1E30f)).value; }),
      // Slot numbers round to the nearest, ties to even, within 16 bits.
      Fault(6, "slot(32767.5)", [] { return Whole(SlotNumber(L(32767.5f))); }),
      Value(32767.0L, "slot(32767.25)", [] { return Whole(SlotNumber(L(32767.25f))); }),
      Value(-32768.0L, "slot(-32768.5)", [] { return Whole(SlotNumber(L(-32768.5f))); }),
      Fault(6, "slot(-32769.5)", [] { return Whole(SlotNumber(L(-32769.5f))); }),
      Fault(6, "slot(1E10)", [] { return Whole(SlotNumber(L(1E10f))); }),
      Value(2.0L, "slot(2.5)", [] { return Whole(SlotNumber(L(2.5f))); }),
      Value(4.0L, "slot(3.5)", [] { return Whole(SlotNumber(L(3.5f))); }),
      Value(-2.0L, "slot(-2.5)", [] { return Whole(SlotNumber(L(-2.5f))); }),
      Value(0.0L, "slot(0.5)", [] { return Whole(SlotNumber(L(0.5f))); }),
      Value(3.0L, "slot(2.51)", [] { return Whole(SlotNumber(L(2.51f))); }),
  };
  // The checks in the loop do not end the test, so one failing case does not hide those after it.
  for (const ExpressionCase& c : cases) {
    SCOPED_TRACE(c.expression);
    try {
      const ExtendedNumber value = c.evaluate();
      // Reaching this line means that nothing was thrown. A case that expects an error has to fail
      // explicitly here, or a missing fault would pass unnoticed.
      if (c.error != 0) {
        ADD_FAILURE() << "no error " << c.error << "; the value is " << Bits(value);
      } else {
        // Comparing numbers would take -0 and 0 as equal, and cases such as sqrt(-0) and
        // store(-1E-46) are there to test the sign of the zero.
        EXPECT_EQ(Bits(value), Bits(c.value));
      }
    } catch (const RunTimeError& error) {
      // A case that expects a value has error 0, so an unwanted fault fails here too and shows its
      // number.
      EXPECT_EQ(error.number, c.error);
    }
  }
}

// The operations on loaded values skip the range tests that their bounds make
// needless; each must still give the value and the fault of the checked
// operations, bit for bit, and a chain long enough to reach the end of the
// range must be checked again.
TEST(Arithmetic, BoundedOperationsAgreeWithTheCheckedOnes) {
  // The same expression written twice, once on Load values and once on L values. The type of the
  // operands alone selects the bounded or the checked operations, so each chain must stay one
  // expression: an intermediate held as Extended would lose its bounds.
  struct Pair {
    const char* expression;
    std::function<ExtendedNumber()> bounded;
    std::function<ExtendedNumber()> checked;
  };
  const float largest = std::numeric_limits<float>::max();
  // The smallest denormal, 2^-149. With largest it gives the widest quotients that two loaded
  // values can have: just below 2^277 and just above 2^-277, far outside single precision but well
  // within the extended range.
  const float smallest = std::numeric_limits<float>::denorm_min();
  // The stores here cross both ends of single precision. largest / 2^24 is nearly 2^104, more than
  // the half unit of 2^103, so the sum rounds up to 2^128 and faults. smallest / 4 is 2^-151, less
  // than half of the smallest denormal, and becomes 0 without a fault.
  const Pair pairs[] = {
      {"1 / 0", [] { return (Load(1) / Load(0)).value; }, [] { return (L(1) / L(0)).value; }},
      {"0 / -0", [] { return (Load(0) / Load(-0.0f)).value; }, [] { return (L(0) / L(-0.0f)).value; }},
      {"sqrt(-4)", [] { return SquareRoot(Load(-4)).value; }, [] { return SquareRoot(L(-4)).value; }},
      {"sqrt(-0)", [] { return SquareRoot(Load(-0.0f)).value; }, [] { return SquareRoot(L(-0.0f)).value; }},
      {"sqrt(2)", [] { return SquareRoot(Load(2)).value; }, [] { return SquareRoot(L(2)).value; }},
      {"largest / smallest", [&] { return (Load(largest) / Load(smallest)).value; },
       [&] { return (L(largest) / L(smallest)).value; }},
      {"smallest / largest", [&] { return (Load(smallest) / Load(largest)).value; },
       [&] { return (L(smallest) / L(largest)).value; }},
      {"square(largest) * largest", [&] { return (Square(Load(largest)) * Load(largest)).value; },
       [&] { return (Square(L(largest)) * L(largest)).value; }},
      {"(1 + 2^-24) - 1", [] { return (Load(1 + 0x1p-23f) - Load(1)).value; },
       [] { return (L(1 + 0x1p-23f) - L(1)).value; }},
      {"store(3E38 * 2)", [] { return extended::FromFloat(Store(Load(3E38f) * Load(2))); },
       [] { return extended::FromFloat(Store(L(3E38f) * L(2))); }},
      {"store(largest + largest / 2^24)",
       [&] { return extended::FromFloat(Store(Load(largest) + Load(largest) / Load(0x1p24f))); },
       [&] { return extended::FromFloat(Store(L(largest) + L(largest) / L(0x1p24f))); }},
      {"store(smallest / 4)", [&] { return extended::FromFloat(Store(Load(smallest) / Load(4))); },
       [&] { return extended::FromFloat(Store(L(smallest) / L(4))); }},
      {"3 * 10 / w + 0.5", [] { return (Load(3) * Load(10) / Load(0.3f) + Load(0.5f)).value; },
       [] { return (L(3) * L(10) / L(0.3f) + L(0.5f)).value; }},
  };
  // Turns a value or a fault into one string, so that a single comparison covers both, and a value
  // on one side never equals a fault on the other.
  const auto outcome = [](const std::function<ExtendedNumber()>& evaluate) {
    try {
      return Bits(evaluate());
    } catch (const RunTimeError& error) {
      return "error " + std::to_string(error.number);
    }
  };
  // Only agreement is tested here. What the checked operations themselves must give, such as error
  // 11 for 1 / 0, is set by the table of the test before.
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.expression);
    EXPECT_EQ(outcome(pair.bounded), outcome(pair.checked));
  }

  // Bounds that come near the end of the range give a checked value again.
  static_assert(std::is_same_v<decltype(Load(1) * Load(1)), Bounded<256, -298>>);
  using Huge = Bounded<16000, 0>;
  // A product adds the exponents of its operands' bounds: 128 + 128 gives the 256 above. Here
  // 16000 + 128 gives 16128, too near the end of the extended range at 2^16384, so the type falls
  // back to the checked Extended.
  static_assert(std::is_same_v<decltype(Huge{ExtendedOf(1)} * Load(1)), Extended>);
  // A quotient subtracts the divisor's lower exponent from the upper one of the dividend: 128 -
  // (-16000) is again 16128.
  static_assert(std::is_same_v<decltype(Load(1) / Bounded<1, -16000>{ExtendedOf(1)}), Extended>);
  // The types alone do not show that the check is made. 2^16000 * 2^400 is 2^16400, beyond
  // 2^16384, so the multiplication itself must raise the overflow when it runs.
  EXPECT_EQ(
      outcome([] { return (Huge{ExtendedOf(0x1p16000L)} * Bounded<400, 0>{ExtendedOf(0x1p400L)}).value; }),
      "error 6");
}

// A calculation abandoned by a fault, whatever it stored before the fault,
// must not change what the same calculation gives next for good inputs.
TEST(Arithmetic, ACalculationAfterAFaultGivesTheResultsOfAFreshRun) {
  // The table fills these by position, so their order here must match the braces below: {1000, 2,
  // 3, 0.5f} is inductance, former diameter, coil length and wire diameter.
  struct Inputs {
    float inductance, formerDiameter, coilLength, wireDiameter;
  };
  struct Case {
    const char* what;
    // One signature for all the calculations. The lambdas below hide what differs, such as a table
    // to load first or a shape to pass.
    std::function<void(CalcState&)> compute;
    Inputs faulting;
    int error;
    Inputs good;
  };
  const auto multilayer = [](CalcState& s) { ComputeMultilayer(s); };
  const auto shortCoil = [](CalcState& s) { ComputeShortCoil(s); };
  // The table is loaded in every run, so the fresh state has it as well, and the used state loads
  // it again after the fault.
  const auto chosenLength = [](CalcState& s) {
    LoadNagaokaTable(s);
    ComputeChosenLength(s);
  };
  const auto fixedRatio = [](CalcState& s) { ComputeFixedRatio(s, kSameLengthShape); };
  // The error numbers mean what they do in the first test: 11 for a division by zero, 5 for the
  // root of a negative number, 6 for a result out of range.
  const Case cases[] = {
      {"multilayer, a mean radius of 0", multilayer, {1000, -0.5f, 3, 5}, 11, {1000, 2, 3, 0.5f}},
      {"multilayer, a negative inductance", multilayer, {-1000, 2, 3, 0.5f}, 5, {1000, 2, 3, 0.5f}},
      {"multilayer, no turn fits the length", multilayer, {1000, 2, 0.01f, 0.5f}, 11, {20, 1, 2, 0.5f}},
      {"multilayer, a turn count beyond range", multilayer, {3E38f, 0, 3, 1E-20f}, 6, {100, 0, 1, 0.5f}},
      {"short coil, no turn fits the length", shortCoil, {100, 2, 0.01f, 0.5f}, 11, {100, 2, 1, 0.5f}},
      {"short coil, a negative inductance", shortCoil, {-100, 2, 1, 0.5f}, 5, {100, 2, 1.24f, 0.5f}},
      {"chosen length, a length of 0", chosenLength, {10, 1, 0, 0}, 11, {10, 1, 3, 0}},
      {"chosen length, no turns", chosenLength, {1E-10f, 1, 2, 0}, 11, {5, 1.5f, 4, 0}},
      {"fixed ratio, no turns", fixedRatio, {0.01f, 10, 0, 0}, 11, {10, 1, 0, 0}},
  };
  // Writes the four inputs and nothing else. Whatever else the faulting run left in the state
  // stays there for the next run, which is what this test depends on.
  const auto set = [](CalcState& s, const Inputs& in) {
    s.inductance = in.inductance;
    s.formerDiameter = in.formerDiameter;
    s.coilLength = in.coilLength;
    s.wireDiameter = in.wireDiameter;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both runs must use this one object. A new state for the second run would have nothing left
    // over to find.
    CalcState used;
    set(used, c.faulting);
    try {
      c.compute(used);
      // Without a fault there is no abandoned calculation, and the comparison below would prove
      // nothing about one.
      ADD_FAILURE() << "the faulting inputs gave no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, c.error);
    }
    set(used, c.good);
    // Outside the try block on purpose: good inputs must not fault, and an exception here fails
    // the test.
    c.compute(used);

    // The reference: the same good inputs and the same calculation, in a state that has seen no
    // fault.
    CalcState fresh;
    set(fresh, c.good);
    c.compute(fresh);
    // Only the members listed here are compared. A result added to CalcState needs an entry of its
    // own before this test can notice a leftover in it.
    const std::pair<const char*, float CalcState::*> members[] = {
        {"coilLength", &CalcState::coilLength},
        {"wireDiameter", &CalcState::wireDiameter},
        {"turnsPerLayer", &CalcState::turnsPerLayer},
        {"formerRadius", &CalcState::formerRadius},
        {"buildUp", &CalcState::buildUp},
        {"meanRadius", &CalcState::meanRadius},
        {"layerCount", &CalcState::layerCount},
        {"totalTurns", &CalcState::totalTurns},
        {"ratio", &CalcState::ratio},
        {"ratioIndex", &CalcState::ratioIndex},
        {"coefficient", &CalcState::coefficient},
    };
    for (const auto& [name, member] : members) {
      // Compared as bits, so that 0 and -0 count as different, and two identical NaNs, which are
      // unequal as floats, count as the same.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(used.*member), std::bit_cast<std::uint32_t>(fresh.*member))
          << name;
    }
  }
}

}  // namespace
