// The statements of the calculations: each evaluates one expression in
// extended precision and stores it, or tests it, or prints it. Each marks
// itself, so that an error it raises carries its code location.
#pragma once

#include "console/arithmetic.h"
#include "console/run_time_error.h"
#include "console/screen.h"

// A constant of a calculation: the single-precision value nearest to its decimal.
inline Extended Constant(float value) { return Load(value); }

// member = expression, rounded to single precision. A fault leaves the member as it was.
template <class Expression>
void Let(float& member, Expression&& expression, CodePlace where = CodePlace::Here()) {
  MarkStatement(where);
  member = Store(expression());
}

template <class Condition>
bool Check(Condition&& condition, CodePlace where = CodePlace::Here()) {
  MarkStatement(where);
  return condition();
}

// Prints the value of an expression, rounded to single precision first.
template <class Expression>
void PrintValue(Expression&& expression, bool endLine, CodePlace where = CodePlace::Here()) {
  MarkStatement(where);
  PrintNumber(Store(expression()), endLine, where);
}
