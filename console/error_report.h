// The error report and the ends of the program after it and after an interrupt.
#pragma once

#include "console/run_time_error.h"

// Writes the error report of `error` and ends the program as EndAfterError
// does, with the error's number as the exit status.
[[noreturn]] void ReportErrorAndEnd(const RunTimeError& error);

// The end after an error report or an interrupt: on a terminal the key wait
// after "Premere un tasto per tornare al sistema"; then the program ends.
[[noreturn]] void EndAfterError(int status);

// The report of an output that failed at its last write, on the standard
// error; returns the exit status that tells it: the error's number.
int ReportLostOutput(const RunTimeError& error);
