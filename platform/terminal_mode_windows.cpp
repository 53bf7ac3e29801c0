// The console's own state on Windows: its input and output modes (raw key
// events and virtual-terminal processing while the program owns it), its code
// pages, its cursor and its size, and the handing back of all of them at
// every end.
#include <io.h>
#include <windows.h>

#include <csignal>

#include "console/screen.h"
#include "console/stream_state.h"
#include "platform/platform.h"

namespace {

struct SavedConsole {
  bool input = false;  // the input's mode was saved and is changed
  bool output = false;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
  bool haveCursor = false;
  CONSOLE_CURSOR_INFO cursor{};
};

SavedConsole saved;
bool away = false;
int terminalRows = kScreenRows;
int terminalColumns = kScreenColumns;
LPTOP_LEVEL_EXCEPTION_FILTER earlierFilter = nullptr;

HANDLE InputHandle() { return reinterpret_cast<HANDLE>(_get_osfhandle(StreamState().inputFd)); }
HANDLE OutputHandle() { return reinterpret_cast<HANDLE>(_get_osfhandle(StreamState().outputFd)); }

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
  GiveBackTerminal(GiveBack::FreshLine);
  return earlierFilter != nullptr ? earlierFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int signalNumber) {
  GiveBackTerminal(GiveBack::FreshLine);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

}  // namespace

void SaveTerminalSettings() {
  saved = SavedConsole{};
  away = false;
  if (StreamState().inputIsTerminal && GetConsoleMode(InputHandle(), &saved.inputMode)) {
    saved.input = true;
    saved.inputCodePage = GetConsoleCP();
  }
  if (StreamState().outputIsTerminal && GetConsoleMode(OutputHandle(), &saved.outputMode)) {
    saved.output = true;
    saved.outputCodePage = GetConsoleOutputCP();
    saved.haveCursor = GetConsoleCursorInfo(OutputHandle(), &saved.cursor) != 0;
  }
  earlierFilter = SetUnhandledExceptionFilter(OnCrash);
  std::signal(SIGABRT, OnAbort);
}

bool TakeRawMode() {
  bool done = true;
  if (saved.input) {
    // Keys as events, Ctrl+C among them; the console's size changes as
    // events too; no line editing, echo or mouse of the console's own.
    DWORD mode = saved.inputMode;
    mode &= ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
    mode |= ENABLE_WINDOW_INPUT;
    done = SetConsoleMode(InputHandle(), mode) != 0 && done;
  }
  if (saved.output) {
    // The renderer's sequences as a terminal takes them: a line feed moves
    // down without going back to column 1.
    const DWORD mode = saved.outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT |
                       ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
    done = SetConsoleMode(OutputHandle(), mode) != 0 && done;
    SetConsoleOutputCP(CP_UTF8);
  }
  return done;
}

void ResetTerminalMode() {
  saved = SavedConsole{};
  away = false;
}

// The console's keys come as events, which never end.
bool ReadsRawKeys() { return false; }

// No other program takes the console from this one.
void CheckForeground() {}

bool TerminalAway() { return away; }
void SetTerminalAway(bool value) { away = value; }

void QueryTerminalSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(OutputHandle(), &info) && info.srWindow.Bottom >= info.srWindow.Top &&
      info.srWindow.Right >= info.srWindow.Left) {
    terminalRows = info.srWindow.Bottom - info.srWindow.Top + 1;
    terminalColumns = info.srWindow.Right - info.srWindow.Left + 1;
  } else {
    terminalRows = kScreenRows;
    terminalColumns = kScreenColumns;
  }
}

int TerminalRows() { return terminalRows; }
int TerminalColumns() { return terminalColumns; }

// The console's Backspace gives the byte 8 itself; no other byte stands for it.
unsigned char TerminalErase() { return 0; }

void DiscardTerminalInput() {
  if (StreamState().inputIsTerminal) FlushConsoleInputBuffer(InputHandle());
}

void GiveBackTerminal(GiveBack where) {
  if (saved.output) {
    // The console keeps the cursor's shape in its cursor information, given
    // back below: the sequences show its default shape.
    char bytes[kGiveBackBytesRoom];
    const std::size_t count = GiveBackBytes(where, 0, terminalRows, terminalColumns, bytes);
    DWORD put = 0;
    WriteFile(OutputHandle(), bytes, static_cast<DWORD>(count), &put, nullptr);
    SetConsoleMode(OutputHandle(), saved.outputMode);
    SetConsoleOutputCP(saved.outputCodePage);
    if (saved.haveCursor) SetConsoleCursorInfo(OutputHandle(), &saved.cursor);
  }
  if (saved.input) {
    SetConsoleMode(InputHandle(), saved.inputMode);
    SetConsoleCP(saved.inputCodePage);
  }
}

void ReleaseTerminal(GiveBack where) {
  GiveBackTerminal(where);
  saved = SavedConsole{};
  away = false;
  SetUnhandledExceptionFilter(earlierFilter);
  earlierFilter = nullptr;
  std::signal(SIGABRT, SIG_DFL);
}
