// The statements of the calculations: each evaluates one expression in
// extended precision and stores it, or tests it, or prints it. Each names its
// own place, written at the statement, so that an error it raises carries that
// code location wherever the statement stands in the source.
#pragma once

#include <cstdint>

#include "console/arithmetic.h"
#include "console/code_place.h"
#include "console/run_time_error.h"
#include "console/screen.h"

// The place of a statement: its code location, segment and offset.
constexpr CodePlace At(CodeSegment segment, std::uint16_t offset) { return CodePlace::At(segment, offset); }

// A constant of a calculation: the single-precision value nearest to its decimal.
inline LoadedValue Constant(float value) { return Load(value); }

// A statement is marked only when it raises an error: the error then carries
// the statement's code location, and the error state names the statement, as
// if it had been marked before it ran. Nothing is spent on marks while no
// error is raised.

// member = expression, rounded to single precision. A fault leaves the member as it was.
template <class Expression>
void Let(float& member, Expression&& expression, CodePlace where) {
  try {
    member = Store(expression());
  } catch (RunTimeError& error) {
    LocateError(error, where);
    throw;
  }
}

// Raises error `number` in a statement of its own.
[[noreturn]] inline void Fail(int number, CodePlace where) {
  MarkStatement(where);
  RaiseError(number);
}

// The value of a comparison.
template <class Condition>
bool Check(Condition&& condition, CodePlace where) {
  try {
    return condition();
  } catch (RunTimeError& error) {
    LocateError(error, where);
    throw;
  }
}

// The value of an expression rounded to single precision, as it is printed.
template <class Expression>
float Value(Expression&& expression, CodePlace where) {
  MarkStatement(where);
  return Store(expression());
}
