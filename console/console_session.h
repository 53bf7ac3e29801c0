// The console's start and end around a run of the program.
#pragma once

// Puts every part of the console into its state at program start, each part
// resetting its own: no statement marked, a blank screen, the cursor at the
// top left, no key or byte read ahead, nothing queued, the stream at column 1,
// no picture of a terminal, no terminal settings saved; the streams as
// `inputFd` and `outputFd` (no terminal).
void ResetConsole(int inputFd = 0, int outputFd = 1);

// Takes the standard streams. A keyboard terminal whose screen is drawn is
// put into raw mode; one whose screen is not drawn (TERM unset, empty or
// dumb, or the output redirected) keeps its own line mode. The signal events
// are installed before raw mode is taken.
void StartConsole();

// Draws the last screen, writes what is queued and gives the terminal back:
// the cursor where it stands, or on a fresh line after an end by signal.
// Returns `status`, or the error's number when the last write failed (its
// report then goes to the standard error).
int StopConsole(int status, bool bySignal);

// The same for a run on two redirected streams: the last write only.
int FinishOutput(int status);
