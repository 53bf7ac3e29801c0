// The one place where recorded signals are handled, before every wait for
// input and after every wake.
#pragma once

// Handles what is pending: a stop gives the terminal back and stops the
// program; going on takes raw mode again and draws the whole screen; a resize
// reads the size again and draws anew; an end signal ends the program, by
// throwing ProgramExit with 128 + the signal's number.
void HandleConsoleEvents();

// Ends the program as a recorded end signal says, if one is: an end signal
// that came first decides the end, over a failure that it has caused (the
// lost terminal of a hangup).
void EndOnRecordedSignal();
