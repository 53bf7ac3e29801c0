// The events from outside on Windows: the console's control events (Ctrl+C
// and Ctrl+Break as signals, the closing of the window, a log-off or a
// shutdown) recorded by a handler that the system runs on a thread of its
// own, and the resizes that the console's input brings.
#include "platform/signal_events_windows.h"

#include <windows.h>

#include <atomic>
#include <csignal>

#include "console/stream_state.h"
#include "platform/platform.h"

namespace {

// The POSIX signals that the control events end the program as, so that the
// exit statuses are those of the same ends on a terminal: 128 + 2 for an
// interrupt, 128 + 1 for a console that went away.
constexpr int kInterruptSignal = 2;
constexpr int kHangUpSignal = 1;

// How long the handler of a closing console holds the system back, so that
// the program can give the console back and exit first; the system ends the
// program itself a few seconds after the event.
constexpr DWORD kClosingGraceMs = 4000;

std::atomic<bool> resizePending{false};
std::atomic<bool> breakPending{false};
// Ctrl+Break is a key while the keyboard is read raw.
std::atomic<bool> breakIsKey{false};
std::atomic<int> endPending{0};
std::atomic<bool> anyPending{false};
HANDLE wakeEvent = nullptr;
bool installed = false;

void Wake() {
  anyPending = true;
  if (wakeEvent != nullptr) SetEvent(wakeEvent);
}

void RecordEnd(int signalNumber) {
  int none = 0;
  endPending.compare_exchange_strong(none, signalNumber);
  Wake();
}

BOOL WINAPI OnControlEvent(DWORD type) {
  switch (type) {
    case CTRL_BREAK_EVENT:
    case CTRL_C_EVENT:
      // Ctrl+Break, and a Ctrl+C that comes as an event all the same (from
      // another program, or from wine's console on a terminal): read as the
      // interrupt key while the keyboard is read raw; otherwise an interrupt
      // from outside, as SIGINT on a terminal.
      if (breakIsKey) {
        breakPending = true;
        Wake();
      } else {
        RecordEnd(kInterruptSignal);
      }
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      RecordEnd(kHangUpSignal);
      // Returning would end the program at once: it ends itself, after
      // giving the console back, while this thread waits.
      Sleep(kClosingGraceMs);
      return TRUE;
    default: return FALSE;
  }
}

void ClearPending() {
  resizePending = false;
  breakPending = false;
  endPending = 0;
  anyPending = false;
  if (wakeEvent != nullptr) ResetEvent(wakeEvent);
}

}  // namespace

// Ctrl+Break is read as the interrupt key where the keyboard is read raw.
void InstallSignalEvents() {
  breakIsKey = StreamState().inputIsTerminal;
  if (wakeEvent == nullptr) wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ClearPending();
  if (!installed) installed = SetConsoleCtrlHandler(OnControlEvent, TRUE) != 0;
}

void RemoveSignalEvents() {
  if (installed) SetConsoleCtrlHandler(OnControlEvent, FALSE);
  installed = false;
  breakIsKey = false;
  ClearPending();
}

void RecordHangUp() { RecordEnd(kHangUpSignal); }

// A console is never taken away from the program, so nothing calls this
// while the terminal is away; it waits as the POSIX wait does all the same.
void WaitForSignal(int milliseconds) {
  if (anyPending || wakeEvent == nullptr) return;
  WaitForSingleObject(wakeEvent, static_cast<DWORD>(milliseconds));
}

bool EndOrStopPending() { return endPending != 0; }

int PendingEndSignal() { return endPending; }

SignalEvents TakeSignalEvents() {
  SignalEvents events;
  if (!anyPending) return events;
  anyPending = false;
  if (wakeEvent != nullptr) ResetEvent(wakeEvent);
  events.resize = resizePending.exchange(false);
  events.endSignal = endPending;
  if (events.endSignal != 0) Wake();  // an end stays pending
  return events;
}

// The console has no job control: nothing stops the program.
void StopProcess() {}

void* SignalWakeEvent() { return wakeEvent; }

void RecordResize() {
  resizePending = true;
  Wake();
}

bool TakeBreak() { return breakPending.exchange(false); }
