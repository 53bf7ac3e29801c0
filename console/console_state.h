// The console's screen: 25 rows by 80 columns, its cursor, and what changed
// on it since the terminal was last drawn. The records are kept by the
// screen operations (screen.cpp), which alone write them; the others read
// them through screen.h.
#pragma once

#include <cstdint>

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kWindowRows = 24;  // rows 1 to 24 scroll; row 25 never does
inline constexpr unsigned char kBlank = 32;

// The screen model.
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

// What the screen did since the terminal was last brought up to date: taken
// by the drawing of the terminal.
struct ScreenChanges {
  bool cleared = false;
  int scrolls = 0;
  int bells = 0;
};
