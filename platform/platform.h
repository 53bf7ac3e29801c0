// What the console needs from the platform it runs on, and all that it
// needs: the standard streams' kinds and bytes, the terminal's mode and
// size, the events from outside (a new size, a stop, an end), and a pause.
// Each platform (POSIX, Windows, the web page) has its own files for these
// in platform/, named for it; nothing above this header knows which one is
// built. A failure of a device is raised as its run-time error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/give_back_bytes.h"

// ---- The standard streams, asked of the platform once at the start.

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

// ---- The bytes of the streams that the console buffers (console/stream_io.h).

enum class InputWait {
  Ready,    // input can be taken (bytes, or the end of the input)
  Event,    // an event was recorded: its events are to be handled
  Timeout,  // nothing came within the time
};

enum class InputFill {
  Bytes,    // bytes were read into the buffer
  End,      // the input has ended
  Nothing,  // nothing could be read now (an interrupted or non-blocking read)
};

// Waits until the input can be read, an event is recorded, or `milliseconds`
// have passed (-1: no limit).
InputWait WaitForInputBytes(int milliseconds);

// Reads what the input offers, at most `size` bytes, into `buffer`, their
// count into `got`. A failure of the device raises its run-time error.
InputFill ReadInputBytes(unsigned char* buffer, std::size_t size, std::size_t& got);

// True when the input can be read at once.
bool InputBytesWaiting();

// Forgets what the platform holds of the input read and not yet handed on.
void DiscardInputBytes();

// Writes all of `bytes` to the output. A failure of the device raises its
// run-time error. While an end signal or a stop is pending, an output that
// takes nothing more for a short while is given up: what it has not taken
// is dropped, so that the end or the stop is not held up.
void WriteOutputBytes(std::string_view bytes);

// Waits `milliseconds`, the events from outside left recorded.
void PauseMilliseconds(int milliseconds);

// ---- The terminal's own state: its settings (raw mode while the program
// owns the keyboard), its size, and the handing back of the terminal at a
// stop and at every end.

// Saves the terminal's settings for the end, once the program owns the
// terminal (else when it first takes raw mode); catches the crash signals,
// after which the terminal must still be given back.
void SaveTerminalSettings();

// Puts the keyboard terminal into raw mode. False, leaving the terminal as it
// is, while the program is not the terminal's foreground job or the change
// fails; true when done or when there is no keyboard terminal.
bool TakeRawMode();

// True while the keyboard terminal is in the program's raw mode, where a
// read gives nothing only once the terminal has hung up.
bool ReadsRawKeys();

// Looks whether the program still owns the keyboard terminal. One that
// another job has taken without stopping the program is given back at once,
// as at a stop, and the program is away until the terminal is its own again.
void CheckForeground();

// The state at program start: no settings saved, the erase character 127,
// the terminal not away.
void ResetTerminalMode();

// True while the terminal has been given back for a stop and not yet taken
// again: nothing is drawn then.
bool TerminalAway();
void SetTerminalAway(bool away);

// Reads the terminal's size again; 25 by 80 when it tells none.
void QueryTerminalSize();
int TerminalRows();
int TerminalColumns();

// The terminal's erase character (what its Backspace key sends).
unsigned char TerminalErase();

// Forgets the keys typed on the terminal and not yet read.
void DiscardTerminalInput();

// Resets the scrolling region, shows the cursor in its usual shape and
// restores the saved settings. Writes straight to the terminal; safe in a
// signal handler.
void GiveBackTerminal(GiveBack where);

// Gives the terminal back for good: the settings are forgotten and the crash
// signals get their default handling again.
void ReleaseTerminal(GiveBack where);

// ---- Events from outside, recorded: a handler only notes its event and
// wakes the input wait; the events are handled later, at the next wait, by
// the console's event handling.

struct SignalEvents {
  bool stop = false;    // SIGTSTP: the shell wants the program stopped
  bool resume = false;  // SIGCONT: going on after a stop
  bool resize = false;  // SIGWINCH: the terminal has a new size
  int endSignal = 0;    // SIGTERM, SIGHUP, SIGINT or SIGQUIT: the program must end
};

// Installs the recording handlers and whatever wakes the input wait.
void InstallSignalEvents();

// Gives every signal its default handling back.
void RemoveSignalEvents();

// Records the hangup of the terminal as its signal records it (SIGHUP), for
// a terminal that has gone away before the signal has come.
void RecordHangUp();

// Waits until an event is recorded or `milliseconds` have passed.
void WaitForSignal(int milliseconds);

// True while an end signal or a stop is recorded and not yet handled (an end
// stays recorded until the program ends). Takes nothing.
bool EndOrStopPending();

// The end signal recorded, 0 when none is. Takes nothing.
int PendingEndSignal();

// Takes the recorded events.
SignalEvents TakeSignalEvents();

// Stops the process as SIGTSTP's default would, and returns once it goes on.
void StopProcess();
