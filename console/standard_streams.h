// What the standard streams are, asked of the platform once at the start:
// which of them is a terminal, and whether a terminal's screen can be drawn on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The standard streams' descriptors.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Makes the standard streams carry bytes as they are: a closed pipe or a file
// at its size limit is a failed write and not the end of the program; no line
// ends are translated. Called first, before the command line is answered.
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

// Opens a file to be read as bytes: its descriptor, or -1 with errno set.
int OpenFileForReading(const char* path);

// Reads at most `size` bytes, again after an interrupting signal: the count,
// 0 at the end, or -1 with errno set.
long ReadSomeBytes(int fd, char* buffer, std::size_t size);

// Closes a descriptor that OpenFileForReading gave.
void CloseFile(int fd);

// The name of the character set that the user's locale gives the terminal
// (LC_ALL, LC_CTYPE, LANG), or an empty text where it names none; the
// program itself goes on in the C locale. On Windows the console is switched
// to UTF-8, which is what this answers there.
std::string LocaleCodeset();

// True when the terminal can be asked for its cursor's shape, its answers
// coming with the keys: on POSIX. The Windows console keeps the shape in its
// cursor information, which the program saves and gives back itself.
bool TerminalTellsCursorShape();
