/*
 * Draws the console's cells on a POSIX terminal and hands the terminal back at exit, at a fatal
 * signal and at a stop. StartConsole saves the settings, enters raw mode and installs the
 * handlers. DrawScreen then compares console.cells with `shown`, the copy of what the terminal
 * displays, and sends the differences as one frame. OnResizeSignal and OnContinueSignal just set
 * flags, which TerminalEvents later turns into a full redraw. Whatever is sent must keep `shown`,
 * shownRow and shownColumn true, since the next frame builds on them.
 */
#include "console/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/code_page.h"
#include "console/console_state.h"
#include "console/stream_io.h"

namespace {

termios savedSettings;
// True only once tcgetattr has filled savedSettings; until then they must not be applied.
bool haveSavedSettings = false;
unsigned char eraseCharacter = 127;

volatile sig_atomic_t resizePending = 0;
volatile sig_atomic_t continuePending = 0;

int terminalRows = kScreenRows;
int terminalColumns = kScreenColumns;

// What the terminal shows now, as far as the program has drawn it.
unsigned char shown[kScreenRows][kScreenColumns];
bool shownValid = false;
int shownRow = 0;     // the terminal's cursor; 0 when unknown
int shownColumn = 0;  // past the last column: the terminal waits to wrap
bool shownCursorVisible = true;
int shownCursorShape = -1;  // DECSCUSR value; -1 unknown

std::string frame;

int WindowBottom() { return terminalRows < kWindowRows ? terminalRows : kWindowRows; }
int VisibleRows() { return terminalRows < kScreenRows ? terminalRows : kScreenRows; }
int VisibleColumns() { return terminalColumns < kScreenColumns ? terminalColumns : kScreenColumns; }

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

// Falls back to the console's own size when the query fails or reports zero, as a zero size would
// leave no visible rows or columns.
void QuerySize() {
  winsize size{};
  if (ioctl(console.outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    terminalRows = size.ws_row;
    terminalColumns = size.ws_col;
  } else {
    terminalRows = kScreenRows;
    terminalColumns = kScreenColumns;
  }
}

// Starts from the saved settings each time, so it can be repeated after a stop. With ISIG and
// ICANON off, Ctrl+C arrives as a byte and keys come without waiting for Enter.
void SetRawMode() {
  termios raw = savedSettings;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // A read blocks until at least one byte is there, with no timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(console.inputFd, TCSADRAIN, &raw);
}

// The scrolling region and the hidden cursor, and a full redraw to follow.
void TakeTerminalOutput() {
  QuerySize();
  std::string setup;
  // A scrolling region needs at least two rows, so a one-row terminal gets none.
  if (WindowBottom() > 1) {
    setup += "\x1b[1;";
    AppendNumber(setup, WindowBottom());
    setup += 'r';
  }
  setup += "\x1b[?25l";
  WriteOutput(setup);
  // Nothing on the terminal is relied on from here: the next DrawScreen clears it and writes the
  // cells anew.
  shownValid = false;
  shownRow = shownColumn = 0;
  shownCursorVisible = false;
  shownCursorShape = -1;
}

void MoveTo(std::string& out, int row, int column) {
  // After the last cell of an 80-column row shownColumn is 81: the terminal is waiting to wrap, so
  // a move within that row takes the absolute form.
  const bool columnKnown = shownRow > 0 && shownColumn >= 1 && shownColumn <= terminalColumns;
  if (shownRow == row && shownColumn == column && columnKnown) return;
  if (shownRow == row && columnKnown) {
    if (column == 1) {
      out += '\r';
    } else {
      out += "\x1b[";
      AppendNumber(out, column);
      out += 'G';
    }
  } else if (column == 1 && shownRow > 0 && shownRow + 1 == row && shownRow < WindowBottom()) {
    // Used only above the region's bottom row, where a line feed moves down; on the bottom row it
    // would scroll.
    out += "\r\n";
  } else {
    out += "\x1b[";
    AppendNumber(out, row);
    if (column > 1) {
      out += ';';
      AppendNumber(out, column);
    }
    out += 'H';
  }
  shownRow = row;
  shownColumn = column;
}

void AppendGlyph(std::string& out, unsigned char code) {
  if (code >= 32 && code < 127) {
    out += static_cast<char>(code);
  } else {
    out += GlyphUtf8(code);
  }
}

void ClearTerminal(std::string& out) {
  out += "\x1b[H\x1b[2J";
  std::memset(shown, kBlank, sizeof shown);
  shownRow = shownColumn = 1;
  shownValid = true;
}

// Line feeds on the region's bottom row scroll it up, and `shown` is shifted to match. With a
// bottom of 24 and a count of 2, rows 3 to 24 become rows 1 to 22, and rows 23 and 24 turn blank.
void ScrollTerminal(std::string& out, int count) {
  const int bottom = WindowBottom();
  if (count > bottom) count = bottom;
  MoveTo(out, bottom, 1);
  out.append(static_cast<std::size_t>(count), '\n');
  std::memmove(shown[0], shown[count], static_cast<std::size_t>(bottom - count) * kScreenColumns);
  std::memset(shown[bottom - count], kBlank, static_cast<std::size_t>(count) * kScreenColumns);
}

// Writes the cells of a row that differ from what the terminal shows. Runs of
// changed cells a few cells apart are joined, since writing the cells between
// them costs less than a cursor move.
void DrawRow(std::string& out, int row) {
  const unsigned char* wanted = console.cells[row - 1];
  unsigned char* have = shown[row - 1];
  const int columns = VisibleColumns();
  int column = 0;
  while (column < columns) {
    if (wanted[column] == have[column]) {
      ++column;
      continue;
    }
    int end = column;
    // `end` advances with each difference found, so a run can keep growing. Changes at indexes 10
    // and 14 are one run; at 10 and 15 they are two.
    for (int next = column + 1; next < columns && next <= end + 4; ++next) {
      if (wanted[next] != have[next]) end = next;
    }
    MoveTo(out, row, column + 1);
    for (int c = column; c <= end; ++c) {
      AppendGlyph(out, wanted[c]);
      have[c] = wanted[c];
    }
    // `end` counts from 0 and shownColumn from 1, so the column after the last written cell is end
    // + 2.
    shownColumn = end + 2;
    column = end + 1;
  }
}

void DrawCursor(std::string& out) {
  if (!console.cursorShown) {
    if (shownCursorVisible) out += "\x1b[?25l";
    shownCursorVisible = false;
    return;
  }
  int row = console.cursorRow;
  // The console's cursor may stand past the last column; it is shown on the last one, and held
  // inside a smaller terminal.
  int column = console.cursorColumn > kScreenColumns ? kScreenColumns : console.cursorColumn;
  if (row > terminalRows) row = terminalRows;
  if (column > terminalColumns) column = terminalColumns;
  MoveTo(out, row, column);
  const int shape = console.insertCursor ? 1 : 3;  // blinking block, blinking underline
  if (shape != shownCursorShape) {
    out += "\x1b[";
    AppendNumber(out, shape);
    out += " q";
    shownCursorShape = shape;
  }
  if (!shownCursorVisible) out += "\x1b[?25h";
  shownCursorVisible = true;
}

// Async-signal-safe: the sequences that give the terminal back, and its settings.
void AppendDigits(char* out, std::size_t& at, int value) {
  // Digits come out lowest first and are copied back reversed: 24 is stored as 4, 2 and written as
  // "24". std::to_string may allocate, which a signal handler must not do.
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 11);
  while (count > 0) out[at++] = digits[--count];
}

// Runs in signal handlers as well as in StopConsole, so it keeps to a stack buffer, write and
// tcsetattr.
void GiveBackTerminal() {
  if (console.outputIsTerminal) {
    char bytes[64];
    std::size_t at = 0;
    // Resetting the region moves the cursor home, so the position has to follow it. The second ESC
    // [ begins that position: row 5, column 10 continues as "5;10H".
    const char* reset = "\x1b[r\x1b[";
    for (const char* c = reset; *c; ++c) bytes[at++] = *c;
    int row = console.cursorRow;
    int column = console.cursorColumn > kScreenColumns ? kScreenColumns : console.cursorColumn;
    if (row < 1 || row > kScreenRows) row = 1;
    if (row > terminalRows) row = terminalRows;
    if (column > terminalColumns) column = terminalColumns;
    if (column < 1) column = 1;
    AppendDigits(bytes, at, row);
    bytes[at++] = ';';
    AppendDigits(bytes, at, column);
    const char* tail = "H\x1b[0 q\x1b[?25h";
    for (const char* c = tail; *c; ++c) bytes[at++] = *c;
    ssize_t ignored = write(console.outputFd, bytes, at);
    (void)ignored;
  }
  if (haveSavedSettings) tcsetattr(console.inputFd, TCSANOW, &savedSettings);
}

void OnEndSignal(int signalNumber) {
  GiveBackTerminal();
  // _exit skips exit handlers and stream flushing, which could deadlock inside a handler. The
  // status follows the shells' convention: SIGTERM, 15, gives 143.
  _exit(128 + signalNumber);
}

void OnCrashSignal(int signalNumber) {
  GiveBackTerminal();
  // With the default action back, the raised signal ends the process as a crash, so its parent
  // sees the real cause.
  std::signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void InstallHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read returns to redraw
  sigaction(signalNumber, &action, nullptr);
}

void OnStopSignal(int) {
  const int savedErrno = errno;
  GiveBackTerminal();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs; without this the raise would stay pending and
  // the process would not stop at that point.
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Going on after SIGCONT: the console takes the terminal again.
  InstallHandler(SIGTSTP, OnStopSignal);
  continuePending = 1;
  // The interrupted code may be about to read errno, which the calls above can change.
  errno = savedErrno;
}

void OnContinueSignal(int) { continuePending = 1; }
void OnResizeSignal(int) { resizePending = 1; }

void InstallSignalHandlers() {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) InstallHandler(signalNumber, OnEndSignal);
  for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    // The handler is removed on entry, so a repeat of the same signal meets the default action.
    action.sa_flags = SA_RESETHAND;
    sigaction(signalNumber, &action, nullptr);
  }
  InstallHandler(SIGTSTP, OnStopSignal);
  InstallHandler(SIGCONT, OnContinueSignal);
  InstallHandler(SIGWINCH, OnResizeSignal);
}

}  // namespace

void StartConsole() {
  ResetConsole(0, 1);
  std::signal(SIGPIPE, SIG_IGN);
  console.inputIsTerminal = isatty(console.inputFd) == 1;
  const char* term = std::getenv("TERM");
  const bool drawable = term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
  console.outputIsTerminal = isatty(console.outputFd) == 1 && drawable;
  if (console.inputIsTerminal && tcgetattr(console.inputFd, &savedSettings) == 0) {
    haveSavedSettings = true;
    const cc_t erase = savedSettings.c_cc[VERASE];
    // A disabled erase character cannot match a key, so 127 (DEL) stands in for it.
    eraseCharacter = erase == _POSIX_VDISABLE ? 127 : static_cast<unsigned char>(erase);
    SetRawMode();
  }
  if (console.outputIsTerminal) TakeTerminalOutput();
  if (console.inputIsTerminal || console.outputIsTerminal) InstallSignalHandlers();
}

void StopConsole() {
  // A failed last draw must not keep the terminal from being given back.
  try {
    DrawScreen();
  } catch (...) {
  }
  FlushOutputQuietly();
  GiveBackTerminal();
  haveSavedSettings = false;
  if (console.inputIsTerminal || console.outputIsTerminal) {
    for (int signalNumber :
         {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGTSTP, SIGCONT, SIGWINCH}) {
      // Reset only after the hand-back, so a signal arriving before then still restores the
      // terminal.
      std::signal(signalNumber, SIG_DFL);
    }
  }
}

void DrawScreen() {
  const int bells = console.bellsSinceDraw;
  const bool cleared = console.clearedSinceDraw;
  const int scrolls = console.scrollsSinceDraw;
  // Taken and zeroed before the early return, so events do not pile up while no terminal is drawn
  // on.
  console.bellsSinceDraw = 0;
  console.clearedSinceDraw = false;
  console.scrollsSinceDraw = 0;
  if (!console.outputIsTerminal) return;
  frame.clear();
  if (!shownValid || cleared) {
    ClearTerminal(frame);
  } else if (scrolls > 0) {
    // Scrolling first lines `shown` up with the moved text, leaving DrawRow mostly the new lines
    // to write. A clear makes this needless, since it blanks everything.
    ScrollTerminal(frame, scrolls);
  }
  for (int row = 1; row <= VisibleRows(); ++row) DrawRow(frame, row);
  DrawCursor(frame);
  if (bells > 0) frame += '\a';
  WriteOutput(frame);
  FlushOutput();
}

void TerminalEvents() {
  bool redraw = false;
  if (continuePending) {
    // Cleared before the work, so a signal that arrives meanwhile is kept for the next call.
    continuePending = 0;
    // The stop handler put the saved settings back, so raw mode has to be set again.
    if (haveSavedSettings) SetRawMode();
    redraw = true;
  }
  if (resizePending) {
    resizePending = 0;
    redraw = true;
  }
  if (redraw && console.outputIsTerminal) {
    TakeTerminalOutput();
    DrawScreen();
  }
}

unsigned char TerminalErase() { return eraseCharacter; }

void DiscardTerminalInput() {
  // Drops what the terminal driver holds unread; bytes already read into the program's buffer
  // stay.
  if (console.inputIsTerminal) tcflush(console.inputFd, TCIFLUSH);
}
