// Run-time errors: the numbered faults that abandon a statement, the one error
// state of the run, and the ends of the program after a report or an interrupt.
#pragma once

#include <cstdint>
#include <string>

#include "console/code_place.h"

// A raised run-time error. It is thrown where the fault is and taken centrally:
// by a prompt converting a typed number, by the calculator's error trap, or by
// the error report that ends the program.
struct RunTimeError {
  int number;              // 1 to 255
  std::uint32_t location;  // the failing statement: segment in the high half, offset in the low
};

// The error state of the run.
struct ErrorState {
  int currentError = 0;   // 0 while no error is being taken
  bool handling = false;  // a trapped error is being handled
  CodePlace statement;    // the statement now running
};

inline ErrorState errorState;

// The code location of a statement of the program, stable from run to run.
std::uint32_t CodeLocation(const CodePlace& where);

// Marks the statement that runs from now on; errors raised until the next mark
// carry its location.
inline void MarkStatement(const CodePlace& where) { errorState.statement = where; }

// Raises error `number` for the statement now running. Does not return.
[[noreturn]] void RaiseError(int number);

// The message of an error number, in the console's code page (à is byte 133).
// A number without a message of its own has the message of 255.
const char* ErrorMessage(int number);

// True for the failures of a redirected device and for the end of redirected
// input: the error trap never takes them, since the next prompt would only meet
// them again.
bool IsStreamFailure(int number);

// The error number for a failed read or write of a redirected stream.
int StreamErrorNumber(int errnoValue);

// "XXXX:XXXX", four uppercase hexadecimal digits, a colon and four more.
std::string FormatCodeLocation(std::uint32_t location);

// The end of the program, thrown to the program's entry, which hands the
// console back and exits with `status`.
struct ProgramExit {
  int status;
};

// Writes the error report of `error` and ends the program as EndAfterError
// does, with the error's number as the exit status.
[[noreturn]] void ReportErrorAndEnd(const RunTimeError& error);

// The end after an error report or an interrupt: on a terminal the key wait
// after "Premere un tasto per tornare al sistema"; then the program ends.
[[noreturn]] void EndAfterError(int status);
