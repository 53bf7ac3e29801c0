// Run-time errors: the numbered faults that abandon a statement, the one error
// state of the run, and the end of the program.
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

// The error numbers that this program raises, where it raises them.
inline constexpr int kIllegalFunctionCall = 5;  // "Chiamata di funzione non lecita"
inline constexpr int kOverflow = 6;             // "Overflow"
inline constexpr int kOutOfMemory = 7;          // "Memoria esaurita"
inline constexpr int kSubscriptOutOfRange = 9;  // "Indice fuori limite"
inline constexpr int kDivisionByZero = 11;      // "Divisione per zero"
inline constexpr int kTypeMismatch = 13;        // "Mancata corrispondenza dei tipi"
inline constexpr int kDeviceTimeout = 24;       // "Timeout di periferica"
inline constexpr int kDeviceFault = 25;         // "Difetto di periferica"
inline constexpr int kOutOfPaper = 27;          // "Carta esaurita"
inline constexpr int kDeviceIoError = 57;       // "Errore di I/O su periferica"
inline constexpr int kDiskFull = 61;            // "Disco pieno"
inline constexpr int kInputPastEnd = 62;        // "Input oltre la fine del file"
inline constexpr int kDeviceUnavailable = 68;   // "Periferica non disponibile"
inline constexpr int kPermissionDenied = 70;    // "Permesso negato"
inline constexpr int kDiskNotReady = 71;        // "Disco non pronto"
inline constexpr int kDiskMediaError = 72;      // "Errore di supporto del disco"

// The error state of the run, kept here: the statement now running, whose
// code location a raised error carries. It starts with no statement marked.
void ResetErrorState();

// Marks the statement that runs from now on; errors raised until the next mark
// carry its location.
void MarkStatement(CodePlace where);

// Gives an error raised in the statement at `where` that statement's code
// location, and marks the statement. Called only as the error passes, so that
// a statement that raises no error spends nothing on its place.
[[gnu::cold]] void LocateError(RunTimeError& error, CodePlace where);

// Raises error `number` for the statement now running. Does not return.
[[noreturn]] void RaiseError(int number);

// The message of an error number, in the console's code page (à is byte 133).
// A number without a message of its own has the message of 255.
const char* ErrorMessage(int number);

// True for the failures of a redirected device and for the end of redirected
// input: the error trap never takes them, since the next prompt would only meet
// them again.
bool IsStreamFailure(int number);

// "XXXX:XXXX", four uppercase hexadecimal digits, a colon and four more.
std::string FormatCodeLocation(std::uint32_t location);

// The end of the program, thrown to the program's entry, which hands the
// console back and exits with `status`.
struct ProgramExit {
  int status;
  bool bySignal = false;  // an end signal from outside
};
