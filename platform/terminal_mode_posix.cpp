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
bool rawTaken = false;  // the terminal has the program's raw mode
unsigned char eraseCharacter = 127;
bool away = false;

int terminalRows = kScreenRows;
int terminalColumns = kScreenColumns;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

// How long the terminal is waited for to take the bytes that give it back.
constexpr int kGiveBackMs = 1000;

// True while the program's process group owns the keyboard terminal.
bool InForeground() { return tcgetpgrp(StreamState().inputFd) == getpgrp(); }

// Records the settings as found, once: when the program first owns the
// terminal. A program started in the background records them once the shell
// has given it the terminal, not the shell's own while it edits its line.
void RecordSettingsAsFound() {
  if (haveSavedSettings || tcgetattr(StreamState().inputFd, &savedSettings) != 0) return;
  haveSavedSettings = true;
  const cc_t erase = savedSettings.c_cc[VERASE];
  eraseCharacter = erase == _POSIX_VDISABLE ? 127 : static_cast<unsigned char>(erase);
}

// Writes the bytes that give the terminal back. A terminal that reads
// nothing does not hold up the end or the stop; one whose queue is full has
// what is queued for it dropped, so that these bytes fit and reach it once
// it reads again.
void WriteGiveBackBytes(std::string_view bytes) {
  const int fd = StreamState().outputFd;
  if (WriteWithin(fd, bytes, kGiveBackMs) == bytes.size() || errno != 0) return;
  tcflush(fd, TCOFLUSH);
  WriteWithin(fd, bytes, kGiveBackMs);
}

void OnCrashSignal(int signalNumber) {
  GiveBackTerminal(GiveBack::FreshLine);
  std::signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void SaveTerminalSettings() {
  haveSavedSettings = false;
  rawTaken = false;
  away = false;
  if (StreamState().inputIsTerminal && InForeground()) RecordSettingsAsFound();
  for (int signalNumber : kCrashSignals) {
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signalNumber, &action, nullptr);
  }
}

bool TakeRawMode() {
  if (!StreamState().inputIsTerminal) return true;
  // In the background the settings are another job's; the program takes the
  // terminal once the shell brings it to the foreground.
  if (!InForeground()) return false;
  RecordSettingsAsFound();
  if (!haveSavedSettings) return true;
  termios raw = savedSettings;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  rawTaken = tcsetattr(StreamState().inputFd, TCSADRAIN, &raw) == 0;
  return rawTaken;
}

bool ReadsRawKeys() { return rawTaken; }

void CheckForeground() {
  if (away || !rawTaken) return;
  // A terminal that names no foreground job has hung up, and is no other
  // job's: its read ends the program as its hangup does.
  const pid_t owner = tcgetpgrp(StreamState().inputFd);
  if (owner < 0 || owner == getpgrp()) return;
  GiveBackTerminal(GiveBack::AtCursor);
  away = true;
}

void ResetTerminalMode() {
  haveSavedSettings = false;
  rawTaken = false;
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
  // In the background the keys typed are another job's.
  if (StreamState().inputIsTerminal && InForeground()) tcflush(StreamState().inputFd, TCIFLUSH);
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
    WriteGiveBackBytes(std::string_view(bytes, at));
  }
  // Also when another job has taken the terminal without stopping the
  // program: the settings it finds are then the ones the program found.
  if (haveSavedSettings && rawTaken) tcsetattr(StreamState().inputFd, TCSANOW, &savedSettings);
  rawTaken = false;
}

void ReleaseTerminal(GiveBack where) {
  GiveBackTerminal(where);
  haveSavedSettings = false;
  rawTaken = false;
  away = false;
  for (int signalNumber : kCrashSignals) std::signal(signalNumber, SIG_DFL);
}
