// The terminal: raw key reads, the drawing of the screen with ECMA-48
// sequences, and the handing back of the terminal at every end.
#pragma once

// Takes the standard streams: raw mode for a terminal input, the scrolling
// region and the hidden cursor for a terminal output; ignores SIGPIPE and
// catches the signals after which the terminal must be given back.
void StartConsole();

// Draws the last screen, then gives the terminal back as it was found.
void StopConsole();

// Brings the terminal up to date with the screen: only what changed.
void DrawScreen();

// Handles what signals left to do: a resize or a continue after a stop
// redraws the whole screen.
void TerminalEvents();

// The terminal's erase character (what its Backspace key sends).
unsigned char TerminalErase();

// Gives raw mode back for a moment and takes it again: for the discarding of
// typed keys.
void DiscardTerminalInput();
