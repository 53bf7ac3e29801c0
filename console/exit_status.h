// The exit statuses of rurovi, each named here once: the interactive program,
// the answers of the command line and calc end with these.
#pragma once

// The choice 0 at the main menu, the end of redirected input at the continue
// prompt, an answer of the command line written, calc with results.
inline constexpr int kExitSuccess = 0;

// An answer of the command line or calc's results that could not be written.
inline constexpr int kExitUnwritable = 1;

// A refused command line, a bad value for calc, or a batch whose first
// failing row is a bad row.
inline constexpr int kExitUsage = 2;

// calc --batch with a file that cannot be read (EX_NOINPUT of sysexits.h).
inline constexpr int kExitUnreadable = 66;

// Ctrl+C at a prompt: the status that a shell gives a run ended by Ctrl+C.
inline constexpr int kExitInterrupt = 130;

// A run-time error that ends the program with its report, or that fails a
// calculation of calc, ends it with the error's number (1 to 255).
constexpr int ExitForError(int number) { return number; }

// A run ended by the end signal `signal`, as a shell tells it.
constexpr int ExitForSignal(int signal) { return 128 + signal; }
