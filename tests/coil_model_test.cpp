// The fuzz checks' own model of the calculations, on the worked examples of
// the calculations: an oracle that is wrong would pass a wrong program.
#include "fuzz/coil_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using coil_model::Outcome;

// One row of the worked-example table. The outcome is held by value and is already computed when
// the row is built, so the loop only compares.
struct Example {
  const char* what;
  Outcome outcome;
  // The null pointer also serves as the expected fault flag, so a row cannot state a fault and a
  // text at once.
  const char* printed;  // nullptr: a fault, nothing printed
};

TEST(CoilModel, GivesTheWorkedExamples) {
  // Every model call runs while this table is initialised, before the first trace is set; a fault
  // therefore has to arrive as a flag in the outcome, not as an exception.
  const Example examples[] = {
      {"multilayer, six passes", coil_model::Multilayer(1000, 2, 3, 0.5f),
       "\r\n Numero spire totali  298 \r\n Lunghezza consigliata  30  mm\r\n Numero  4  strati da  60  spire "
       "+ le "
       "restanti\r\n"},
      {"multilayer, 0.3 held above 0.3", coil_model::Multilayer(1000, 2, 3, 0.3f),
       "\r\n Numero spire totali  311 \r\n Lunghezza consigliata  29.7  mm\r\n Numero  3  strati da  99  "
       "spire + "
       "le restanti\r\n"},
      {"multilayer, one pass, no layer line", coil_model::Multilayer(1, 2, 3, 0.5f),
       "\r\n Numero spire totali  10 \r\n Lunghezza consigliata  30  mm\r\n"},
      {"multilayer on a former of 0", coil_model::Multilayer(100, 0, 1, 0.5f),
       "\r\n Numero spire totali  229 \r\n Lunghezza consigliata  10  mm\r\n Numero  11  strati da  20  "
       "spire + le "
       "restanti\r\n"},
      {"multilayer, no wire", coil_model::Multilayer(100, 2, 1, 0), nullptr},
      {"short coil", coil_model::Short(100, 2, 1, 0.5f),
       "\r\n Numero di spire totali  69 \r\n Lunghezza consigliata  10  mm\r\n Numero  3  strati da  20  "
       "spire + "
       "le restanti.\r\n"},
      {"short coil, 0.3 rounded up to 100 turns a layer", coil_model::Short(100, 2, 3, 0.3f),
       "\r\n Numero di spire totali  99 \r\n Lunghezza consigliata  30  mm\r\n"},
      {"short coil, 24.8 turns a layer", coil_model::Short(100, 2, 1.24f, 0.5f),
       "\r\n Numero di spire totali  73 \r\n Lunghezza consigliata  12.5  mm\r\n Numero  2  strati da  25  "
       "spire + "
       "le restanti.\r\n"},
      {"short coil, no turn fits", coil_model::Short(100, 2, 0.01f, 0.5f), nullptr},
      {"chosen length, ratio 5", coil_model::ChosenLength(10, 1, 2),
       "\r\nSpire totali  50 \r\ndiametro del filo  .4  mm\r\n"},
      {"chosen length, interpolated", coil_model::ChosenLength(10, 1, 3),
       "\r\nSpire totali  59 \r\ndiametro del filo  .51  mm\r\n"},
      {"chosen length, 10 d", coil_model::ChosenLength(10, 1, 10),
       "\r\nSpire totali  103 \r\ndiametro del filo  .97  mm\r\n"},
      {"chosen length, d / 2", coil_model::ChosenLength(10, 1, 0.5f),
       "\r\nSpire totali  31 \r\ndiametro del filo  .16  mm\r\n"},
      {"chosen length of 0", coil_model::ChosenLength(10, 1, 0), nullptr},
      {"fixed ratio", coil_model::FixedRatio(10, 1, 149, 10),
       "\r\nTotale spire  39 \r\nDiametro filo smaltato  .26  mm\r\n"},
      {"fixed ratio, negative inductance", coil_model::FixedRatio(-10, 1, 149, 10), nullptr},
  };
  for (const Example& example : examples) {
    // The rows share the same checks, so the label is what tells which one failed.
    SCOPED_TRACE(example.what);
    EXPECT_TRUE(example.outcome.decided);
    EXPECT_EQ(example.outcome.faulted, example.printed == nullptr);
    // A null pointer cannot be compared as text. Whatever a faulted example printed before its
    // fault is not checked here.
    if (example.printed != nullptr) {
      EXPECT_EQ(example.outcome.printed, example.printed);
    }
  }
}

// A fault in the printing of the length leaves what was printed before it.
TEST(CoilModel, AnOverflowWhileTheLengthIsPrintedKeepsTheTurns) {
  // A length of 3e38 cm still fits a float, whose largest value is about 3.4e38, but ten times
  // that in millimetres does not. The fault thus comes only after the turns and the length's label
  // are out.
  const Outcome outcome = coil_model::Multilayer(1, 1, 3e38f, 100);
  EXPECT_TRUE(outcome.faulted);
  EXPECT_EQ(outcome.printed, "\r\n Numero spire totali  1.683309E+19 \r\n Lunghezza consigliata ");
}

// The operations on their edge cases: rounding at every step, ties to even
// at a slot number, the whole part towards minus infinity.
TEST(CoilModel, ArithmeticEdges) {
  using namespace coil_model;
  // 3 x 10 / 0.3 is just below 100.
  const Value quotient = Div(Mul(C(3), C(10)), Load(0.3f));
  // The float nearest 0.3 is slightly above it, so the quotient is about 99.999996 and its whole
  // part is 99.
  EXPECT_EQ(Store(WholePart(quotient)), 99.0f);
  // With the half added, the same quotient becomes about 100.499996 and gives 100.
  EXPECT_EQ(Store(WholePart(Add(quotient, C(0.5f)))), 100.0f);
  // 300 / 60 is exactly 5, and equal values do not count as greater.
  EXPECT_FALSE(Greater(Div(C(300), C(60)), C(5)));
  // 16777217 lies halfway between two floats, and the tie goes to the even one, 16777216.
  EXPECT_EQ(Store(Add(C(16777216), C(1))), 16777216.0f);
  EXPECT_THROW(Store(Mul(C(3e38f), C(2))), Fault);
  EXPECT_EQ(Store(WholePart(C(-0.5f))), -1.0f);
  EXPECT_EQ(Store(WholePart(C(2.7f))), 2.0f);
  // The tie goes to the even 32768, one past the largest signed 16-bit number, while -32768.5
  // below goes to -32768, which still fits.
  EXPECT_THROW(SlotNumber(C(32767.5f)), Fault);
  EXPECT_EQ(SlotNumber(C(-32768.5f)), -32768);
  EXPECT_EQ(SlotNumber(C(2.5f)), 2);
  EXPECT_EQ(SlotNumber(C(3.5f)), 4);
  EXPECT_THROW(SquareRoot(C(-4)), Fault);
  EXPECT_EQ(Store(SquareRoot(C(2))), 1.41421354f);
  EXPECT_THROW(Div(C(1), C(0)), Fault);
  // Underflow is quiet: a denormal, or 0 below half the smallest one.
  EXPECT_EQ(Store(Mul(Load(1e-20f), Load(1e-20f))), static_cast<float>(double{1e-20f} * double{1e-20f}));
  // The product, about 1e-46, is under half the smallest denormal, about 7e-46.
  EXPECT_EQ(Store(Mul(Load(1e-23f), Load(1e-23f))), 0.0f);
  EXPECT_EQ(Store(Div(C(1), C(3))), 1.0f / 3.0f);
  // The difference from 1 is far below a float's last digit, so it vanishes in rounding.
  EXPECT_EQ(Store(Sub(C(1), Load(1e-30f))), 1.0f);
}

}  // namespace
