#include "console/terminal_mode.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/screen.h"
#include "console/stream_io.h"
#include "console/terminal_answers.h"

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

void AppendText(char* out, std::size_t& at, const char* text) {
  for (const char* c = text; *c; ++c) out[at++] = *c;
}

void AppendDigits(char* out, std::size_t& at, int value) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 11);
  while (count > 0) out[at++] = digits[--count];
}

// The last row with anything of the program's on it; the function-key row,
// which the last frame has taken off the terminal, is not counted.
int LastUsedRow() {
  for (int row = ScreenModel().functionKeyRow ? kWindowRows : kScreenRows; row >= 1; --row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (ScreenModel().cells[row - 1][column] != kBlank) return row;
    }
  }
  return 0;
}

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
    char bytes[64];
    std::size_t at = 0;
    AppendText(bytes, at, "\x1b[r\x1b[");
    if (where == GiveBack::AtCursor) {
      int row = ScreenModel().cursorRow;
      int column = ScreenModel().cursorColumn > kScreenColumns ? kScreenColumns : ScreenModel().cursorColumn;
      if (row < 1 || row > kScreenRows) row = 1;
      if (row > terminalRows) row = terminalRows;
      if (column > terminalColumns) column = terminalColumns;
      if (column < 1) column = 1;
      AppendDigits(bytes, at, row);
      bytes[at++] = ';';
      AppendDigits(bytes, at, column);
      bytes[at++] = 'H';
    } else {
      // Column 1 of the last row used, then one line further: a line feed on
      // the terminal's last row scrolls it, now that the region is reset.
      int row = LastUsedRow();
      if (row > terminalRows) row = terminalRows;
      if (row < 1) {
        AppendText(bytes, at, "H");
      } else {
        AppendDigits(bytes, at, row);
        AppendText(bytes, at, "H\r\n");
      }
    }
    // The cursor's shape as the terminal told it at the start, else the
    // terminal's default.
    const int shape = ToldCursorShape();
    AppendText(bytes, at, "\x1b[");
    AppendDigits(bytes, at, shape >= 0 ? shape : 0);
    AppendText(bytes, at, " q\x1b[?25h");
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
