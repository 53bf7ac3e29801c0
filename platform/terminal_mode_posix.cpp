#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/screen.h"
#include "console/stream_state.h"
#include "console/terminal_answers.h"
#include "platform/platform.h"
#include "platform/write_within_posix.h"

namespace {

termios savedSettings;
bool haveSavedSettings = false;
unsigned char eraseCharacter = 127;
bool away = false;

int terminalRows = kScreenRows;
int terminalColumns = kScreenColumns;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

// How long the terminal is waited for to take the bytes that give it back.
constexpr int kGiveBackMs = 1000;

// True while the program's process group owns the keyboard terminal.
bool InForeground() { return tcgetpgrp(StreamState().inputFd) == getpgrp(); }

void OnCrashSignal(int signalNumber) {
  GiveBackTerminal(GiveBack::FreshLine);
  std::signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void SaveTerminalSettings() {
  haveSavedSettings = false;
  away = false;
  if (StreamState().inputIsTerminal && tcgetattr(StreamState().inputFd, &savedSettings) == 0) {
    haveSavedSettings = true;
    const cc_t erase = savedSettings.c_cc[VERASE];
    eraseCharacter = erase == _POSIX_VDISABLE ? 127 : static_cast<unsigned char>(erase);
  }
  for (int signalNumber : kCrashSignals) {
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signalNumber, &action, nullptr);
  }
}

bool TakeRawMode() {
  if (!haveSavedSettings) return true;
  // In the background a change of the settings would stop the program; the
  // shell continues it again when it brings it to the foreground.
  if (!InForeground()) return false;
  termios raw = savedSettings;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return tcsetattr(StreamState().inputFd, TCSADRAIN, &raw) == 0;
}

void ResetTerminalMode() {
  haveSavedSettings = false;
  eraseCharacter = 127;
  away = false;
}

bool TerminalAway() { return away; }
void SetTerminalAway(bool value) { away = value; }

void QueryTerminalSize() {
  winsize size{};
  if (ioctl(StreamState().outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    terminalRows = size.ws_row;
    terminalColumns = size.ws_col;
  } else {
    terminalRows = kScreenRows;
    terminalColumns = kScreenColumns;
  }
}

int TerminalRows() { return terminalRows; }
int TerminalColumns() { return terminalColumns; }

unsigned char TerminalErase() { return eraseCharacter; }

void DiscardTerminalInput() {
  if (StreamState().inputIsTerminal) tcflush(StreamState().inputFd, TCIFLUSH);
}

void GiveBackTerminal(GiveBack where) {
  // Away, the terminal is the shell's or another job's: it was given back at
  // the stop, and neither its settings nor its screen are the program's.
  if (away) return;
  if (StreamState().outputIsTerminal) {
    // The cursor's shape as the terminal told it at the start, else the
    // terminal's default.
    char bytes[kGiveBackBytesRoom];
    const std::size_t at = GiveBackBytes(where, ToldCursorShape(), terminalRows, terminalColumns, bytes);
    // A terminal that reads nothing more does not hold up the end or the stop.
    WriteWithin(StreamState().outputFd, std::string_view(bytes, at), kGiveBackMs);
  }
  if (haveSavedSettings && InForeground()) tcsetattr(StreamState().inputFd, TCSANOW, &savedSettings);
}

void ReleaseTerminal(GiveBack where) {
  GiveBackTerminal(where);
  haveSavedSettings = false;
  away = false;
  for (int signalNumber : kCrashSignals) std::signal(signalNumber, SIG_DFL);
}
