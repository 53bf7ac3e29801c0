#include "console/console_session.h"

#include "console/error_report.h"
#include "console/key_input.h"
#include "console/renderer.h"
#include "console/run_time_error.h"
#include "console/screen.h"
#include "console/stream_io.h"
#include "console/stream_output.h"
#include "console/terminal_answers.h"
#include "console/terminal_charset.h"
#include "platform/platform.h"

void ResetConsole(int inputFd, int outputFd) {
  ResetErrorState();
  ResetScreen();
  ResetStreams(inputFd, outputFd);
  DiscardTypedKeys();
  DiscardPendingOutput();
  ResetStreamOutput();
  ResetRenderer();
  ResetTerminalMode();
  ResetTerminalCharset();
  ResetTerminalAnswers();
}

void StartConsole() {
  ResetConsole(0, 1);
  PrepareStandardStreams();
  const bool drawable = TerminalDrawable();
  const bool keyboard = IsTerminal(StreamState().inputFd);
  const bool screen = IsTerminal(StreamState().outputFd);
  SetStreamKinds(keyboard && screen && drawable, screen && drawable, keyboard && screen && !drawable);
  // A terminal that the screen is drawn on is read and written in its
  // locale's character set; a plain stream stays UTF-8.
  if (StreamState().outputIsTerminal) ReadTerminalCharset();
  if (StreamState().inputIsTerminal || StreamState().outputIsTerminal) {
    InstallSignalEvents();
    SaveTerminalSettings();
    // Started in the background: the terminal is taken once the shell
    // brings the program to the foreground and continues it.
    if (!TakeRawMode()) SetTerminalAway(true);
  }
  if (StreamState().outputIsTerminal && !TerminalAway()) {
    TakeTerminalOutput();
    // The cursor's shape, to give it back at the end; the answers come with
    // the keys, and nothing waits for them.
    if (StreamState().inputIsTerminal && TerminalTellsCursorShape()) QueueOutput(AskCursorShape());
  }
}

int FinishOutput(int status) {
  try {
    FlushOutput();
  } catch (const RunTimeError& error) {
    return ReportLostOutput(error);
  }
  return status;
}

int StopConsole(int status, bool bySignal) {
  const bool terminal = StreamState().inputIsTerminal || StreamState().outputIsTerminal;
  try {
    if (terminal) DrawLastScreen();
    FlushOutput();
  } catch (const RunTimeError& error) {
    // After an end signal the output may be lost with the terminal (a
    // hangup): the signal's status stays.
    const int lost = ReportLostOutput(error);
    if (!bySignal) status = lost;
  }
  // Answers still on their way would reach the shell as typed text.
  if (terminal) AwaitTerminalAnswers();
  if (terminal) {
    ReleaseTerminal(bySignal ? GiveBack::FreshLine : GiveBack::AtCursor);
    RemoveSignalEvents();
  }
  return status;
}
