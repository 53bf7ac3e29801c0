// The statements of the calculations: each evaluates one expression in
// extended precision and stores it, or tests it, or prints it. Each marks
// itself, so that an error it raises carries its code location.
#pragma once

#include "console/arithmetic.h"
#include "console/run_time_error.h"
#include "console/screen.h"

// A constant of a calculation: the single-precision value nearest to its decimal.
inline LoadedValue Constant(float value) { return Load(value); }

// A statement is marked only when it raises an error: the error then carries
// the statement's code location, and the error state names the statement, as
// if it had been marked before it ran. Nothing is spent on marks while no
// error is raised.

// member = expression, rounded to single precision. A fault leaves the member as it was.
template <class Expression>
void Let(float& member, Expression&& expression, CodePlace where = CodePlace::Here()) {
  try {
    member = Store(expression());
  } catch (RunTimeError& error) {
    LocateError(error, where.file, where.line);
    throw;
  }
}

// Raises error `number` in a statement of its own.
[[noreturn]] inline void Fail(int number, CodePlace where = CodePlace::Here()) {
  MarkStatement(where);
  RaiseError(number);
}

// The value of a comparison.
template <class Condition>
bool Check(Condition&& condition, CodePlace where = CodePlace::Here()) {
  try {
    return condition();
  } catch (RunTimeError& error) {
    LocateError(error, where.file, where.line);
    throw;
  }
}

// Prints the value of an expression, rounded to single precision first.
template <class Expression>
void PrintValue(Expression&& expression, bool endLine, CodePlace where = CodePlace::Here()) {
  MarkStatement(where);
  PrintNumber(Store(expression()), endLine, where);
}
