// What the standard streams are, asked of the platform once at the start:
// which of them is a terminal, and whether a terminal's screen can be drawn on.
#pragma once

#include <string_view>

// Makes the standard streams carry bytes as they are: a closed pipe is a
// failed write and not the end of the program; no line ends are translated.
void PrepareStandardStreams();

// True when the descriptor is a terminal (on Windows: a console).
bool IsTerminal(int fd);

// True when a terminal's screen can be drawn on with the renderer's
// sequences: on POSIX when TERM is set and not "dumb"; on Windows when the
// console can take virtual-terminal sequences.
bool TerminalDrawable();

// Writes all of `bytes` to the descriptor at once, unbuffered; false, with
// errno set, when it cannot take them.
bool WriteAllBytes(int fd, std::string_view bytes);
