#include "console/give_back_bytes.h"

#include "console/screen.h"

namespace {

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

}  // namespace

std::size_t GiveBackBytes(GiveBack where, int shape, int rows, int columns, char* out) {
  std::size_t at = 0;
  AppendText(out, at, "\x1b[r");
  // The function-key row is the program's own: taken off the terminal's
  // row 25 here too, for a last frame that has not reached it.
  if (ScreenModel().functionKeyRow && rows >= kScreenRows) {
    AppendText(out, at, "\x1b[");
    AppendDigits(out, at, kScreenRows);
    AppendText(out, at, "H\x1b[2K");
  }
  AppendText(out, at, "\x1b[");
  if (where == GiveBack::AtCursor) {
    int row = ScreenModel().cursorRow;
    int column = ScreenModel().cursorColumn > kScreenColumns ? kScreenColumns : ScreenModel().cursorColumn;
    if (row < 1 || row > kScreenRows) row = 1;
    if (row > rows) row = rows;
    if (column > columns) column = columns;
    if (column < 1) column = 1;
    AppendDigits(out, at, row);
    out[at++] = ';';
    AppendDigits(out, at, column);
    out[at++] = 'H';
  } else {
    // Column 1 of the last row used, then one line further: a line feed on
    // the terminal's last row scrolls it, now that the region is reset.
    int row = LastUsedRow();
    if (row > rows) row = rows;
    if (row < 1) {
      AppendText(out, at, "H");
    } else {
      AppendDigits(out, at, row);
      AppendText(out, at, "H\r\n");
    }
  }
  AppendText(out, at, "\x1b[");
  AppendDigits(out, at, shape >= 0 ? shape : 0);
  AppendText(out, at, " q\x1b[?25h");
  return at;
}
