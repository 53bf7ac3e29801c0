// Signals from outside, recorded as events: a handler only notes its signal
// and wakes the input wait through a pipe; the events are handled later, at
// the next wait, by the console's event handling.
#pragma once

struct SignalEvents {
  bool stop = false;    // SIGTSTP: the shell wants the program stopped
  bool resume = false;  // SIGCONT: going on after a stop
  bool resize = false;  // SIGWINCH: the terminal has a new size
  int endSignal = 0;    // SIGTERM, SIGHUP, SIGINT or SIGQUIT: the program must end
};

// Installs the recording handlers and opens the wake pipe.
void InstallSignalEvents();

// Gives every signal its default handling back and closes the wake pipe.
void RemoveSignalEvents();

// The descriptor that becomes readable when a signal has been recorded; -1
// when no handlers are installed.
int SignalWakeFd();

// Records the hangup of the terminal as its signal records it (SIGHUP), for
// a terminal that has gone away before the signal has come.
void RecordHangUp();

// Waits until a signal is recorded or `milliseconds` have passed.
void WaitForSignal(int milliseconds);

// True while an end signal or a stop is recorded and not yet handled (an end
// stays recorded until the program ends). Takes nothing.
bool EndOrStopPending();

// The end signal recorded, 0 when none is. Takes nothing.
int PendingEndSignal();

// Takes the recorded events and empties the wake pipe.
SignalEvents TakeSignalEvents();

// Stops the process as SIGTSTP's default would, and returns once it goes on.
void StopProcess();
