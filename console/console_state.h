// The console: a character screen of 25 rows by 80 columns, its cursor, what
// changed on it since the terminal was last drawn, and the two standard
// streams it is read from and written to. Each record has one owner that
// writes it; the others only read it.
#pragma once

#include <cstdint>

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kWindowRows = 24;  // rows 1 to 24 scroll; row 25 never does
inline constexpr unsigned char kBlank = 32;

// The screen model, written by the screen operations (screen.cpp) only.
struct ConsoleState {
  // One byte of code page 437 per cell, always in the default colours.
  unsigned char cells[kScreenRows][kScreenColumns];
  int cursorRow = 1;            // 1 to 25
  int cursorColumn = 1;         // 1 to 81; 81: column 80 has just been written
  bool functionKeyRow = false;  // row 25 shows the function-key numbers

  // The cursor as the user sees it: shown only while a line is typed.
  bool cursorShown = false;
  bool insertCursor = false;  // block in insert mode, underline in overwrite mode

  std::uint64_t scrollCount = 0;  // scrolls of the text window since the start
};

// What the screen did since the terminal was last brought up to date: written
// by the screen operations, taken and cleared by the drawing of the terminal.
struct ScreenChanges {
  bool cleared = false;
  int scrolls = 0;
  int bells = 0;
};

// The standard streams, written by the console's start and by the byte
// input and output (stream_io_posix.cpp).
struct Streams {
  int inputFd = 0;
  int outputFd = 1;
  bool inputIsTerminal = false;   // keys are read raw from a terminal
  bool outputIsTerminal = false;  // a terminal that the screen is drawn on
  bool terminalEchoes = false;    // the output is a terminal in line mode that echoes the typing itself
  bool outputFailed = false;      // writing the output failed; nothing more goes to it
  int lastInputByte = -1;         // the byte of input taken last
};

inline ConsoleState console;
inline ScreenChanges screenChanges;
inline Streams streams;
