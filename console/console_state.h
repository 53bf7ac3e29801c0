// The console: a character screen of 25 rows by 80 columns, its cursor, and
// the two standard streams it is read from and written to.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kWindowRows = 24;  // rows 1 to 24 scroll; row 25 never does
inline constexpr unsigned char kBlank = 32;

struct ConsoleState {
  // The screen: one byte of code page 437 per cell, always in the default colours.
  unsigned char cells[kScreenRows][kScreenColumns];
  int cursorRow = 1;            // 1 to 25
  int cursorColumn = 1;         // 1 to 81; 81: column 80 has just been written
  bool functionKeyRow = false;  // row 25 shows the function-key numbers

  // The cursor as the user sees it: shown only while a line is typed.
  bool cursorShown = false;
  bool insertCursor = false;  // block in insert mode, underline in overwrite mode

  // What the screen did since the terminal was last brought up to date.
  bool clearedSinceDraw = false;
  int scrollsSinceDraw = 0;
  int bellsSinceDraw = 0;
  std::uint64_t scrollCount = 0;  // scrolls of the text window since the start

  // The standard streams.
  int inputFd = 0;
  int outputFd = 1;
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;  // a terminal that the screen is drawn on
  int streamColumn = 1;           // column of the output stream, when it is no terminal
  bool outputFailed = false;      // writing the output failed; nothing more goes to it
  int lastInputByte = -1;         // the byte that redirected input gave last
};

inline ConsoleState console;

// Puts the console into its state at program start: a blank screen, the cursor
// at the top left, the streams as `inputFd` and `outputFd` (no terminal).
void ResetConsole(int inputFd = 0, int outputFd = 1);
