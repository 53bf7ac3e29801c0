#include "console/console_events.h"

#include "console/exit_status.h"
#include "console/renderer.h"
#include "console/run_time_error.h"
#include "console/stream_io.h"
#include "console/terminal_answers.h"
#include "platform/platform.h"

namespace {

// Takes the terminal again after a stop: raw mode, the scrolling region and a
// full redraw. Stays away while the program runs in the background.
void TakeTerminalAgain() {
  if (!TakeRawMode()) {
    SetTerminalAway(true);
    return;
  }
  SetTerminalAway(false);
  if (StreamState().outputIsTerminal) {
    TakeTerminalOutput();
    // Started in the background: the question of the start is asked now.
    if (StreamState().inputIsTerminal) QueueOutput(AskCursorShape());
    DrawScreen();
  }
}

}  // namespace

void EndOnRecordedSignal() {
  const int endSignal = PendingEndSignal();
  if (endSignal != 0) throw ProgramExit{ExitForSignal(endSignal), true};
}

void HandleConsoleEvents() {
  const SignalEvents events = TakeSignalEvents();
  if (events.endSignal != 0) throw ProgramExit{ExitForSignal(events.endSignal), true};
  if (events.stop) {
    GiveBackTerminal(GiveBack::AtCursor);
    SetTerminalAway(true);
    StopProcess();
  }
  // Woken, the program looks whether the terminal is still its own.
  if (!events.stop && StreamState().inputIsTerminal) CheckForeground();
  if (events.stop || events.resume || TerminalAway()) {
    TakeTerminalAgain();
  } else if (events.resize && StreamState().outputIsTerminal) {
    TakeTerminalOutput();
    DrawScreen();
  }
}
