// The one place where recorded signals are handled, before every wait for
// input and after every wake.
#pragma once

// Handles what is pending: a stop gives the terminal back and stops the
// program; going on takes raw mode again and draws the whole screen; a resize
// reads the size again and draws anew; an end signal ends the program, by
// throwing ProgramExit with 128 + the signal's number.
void HandleConsoleEvents();
