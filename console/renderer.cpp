#include "console/renderer.h"

#include <array>
#include <cstring>
#include <string>

#include "console/code_page.h"
#include "console/screen.h"
#include "console/stream_io.h"
#include "console/terminal_charset.h"
#include "platform/platform.h"

namespace {

// What the terminal shows now, as far as the program has drawn it.
unsigned char shown[kScreenRows][kScreenColumns];
bool shownValid = false;
int shownRow = 0;     // the terminal's cursor; 0 when unknown
int shownColumn = 0;  // past the last column: the terminal waits to wrap
bool shownCursorVisible = true;
int shownCursorShape = -1;  // DECSCUSR value; -1 unknown

std::string frame;

constexpr std::array<unsigned char, kScreenColumns> BlankRow() {
  std::array<unsigned char, kScreenColumns> row{};
  row.fill(kBlank);
  return row;
}
constexpr std::array<unsigned char, kScreenColumns> kBlankRow = BlankRow();

int WindowBottom() { return TerminalRows() < kWindowRows ? TerminalRows() : kWindowRows; }
int VisibleRows() { return TerminalRows() < kScreenRows ? TerminalRows() : kScreenRows; }
int VisibleColumns() { return TerminalColumns() < kScreenColumns ? TerminalColumns() : kScreenColumns; }

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

// The number of digits of a column or row number.
int Digits(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

// True when the cells from the terminal's cursor up to `column` on its row
// show one-byte glyphs and are fewer than the bytes of a cursor move there
// (ESC [ n G): writing them again moves the cursor for less.
bool CheaperToRewrite(int column) {
  const int count = column - shownColumn;
  if (count <= 0 || count >= 3 + Digits(column)) return false;
  const unsigned char* have = shown[shownRow - 1];
  for (int c = shownColumn; c < column; ++c) {
    if (have[c - 1] < 32 || have[c - 1] >= 127) return false;
  }
  return true;
}

void MoveTo(std::string& out, int row, int column) {
  const bool columnKnown = shownRow > 0 && shownColumn >= 1 && shownColumn <= TerminalColumns();
  if (shownRow == row && shownColumn == column && columnKnown) return;
  if (shownRow == row && columnKnown) {
    if (column == 1) {
      out += '\r';
    } else if (CheaperToRewrite(column)) {
      const unsigned char* have = shown[row - 1];
      for (int c = shownColumn; c < column; ++c) out += static_cast<char>(have[c - 1]);
    } else {
      out += "\x1b[";
      AppendNumber(out, column);
      out += 'G';
    }
  } else if (column == 1 && shownRow > 0 && shownRow + 1 == row && shownRow < WindowBottom()) {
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

void ClearTerminal(std::string& out) {
  out += "\x1b[H\x1b[2J";
  std::memset(shown, kBlank, sizeof shown);
  shownRow = shownColumn = 1;
  shownValid = true;
}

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
void DrawRow(std::string& out, int row, const unsigned char* wanted) {
  unsigned char* have = shown[row - 1];
  const int columns = VisibleColumns();
  int column = 0;
  while (column < columns) {
    if (wanted[column] == have[column]) {
      ++column;
      continue;
    }
    int end = column;
    for (int next = column + 1; next < columns && next <= end + 4; ++next) {
      if (wanted[next] != have[next]) end = next;
    }
    MoveTo(out, row, column + 1);
    const std::string_view cells(reinterpret_cast<const char*>(wanted) + column,
                                 static_cast<std::size_t>(end - column + 1));
    WriteGlyphs(cells, TerminalCharset(), [&](std::string_view piece) { out += piece; });
    std::memcpy(have + column, wanted + column, cells.size());
    shownColumn = end + 2;
    column = end + 1;
  }
}

// `last`: the last frame before the terminal is given back, which shows the
// cursor itself, so that it is not hidden just before.
void DrawCursor(std::string& out, bool last) {
  if (!ScreenModel().cursorShown) {
    if (shownCursorVisible && !last) out += "\x1b[?25l";
    shownCursorVisible = false;
    return;
  }
  int row = ScreenModel().cursorRow;
  int column = ScreenModel().cursorColumn > kScreenColumns ? kScreenColumns : ScreenModel().cursorColumn;
  if (row > TerminalRows()) row = TerminalRows();
  if (column > TerminalColumns()) column = TerminalColumns();
  MoveTo(out, row, column);
  const int shape = ScreenModel().insertCursor ? 1 : 3;  // blinking block, blinking underline
  if (shape != shownCursorShape) {
    out += "\x1b[";
    AppendNumber(out, shape);
    out += " q";
    shownCursorShape = shape;
  }
  if (!shownCursorVisible) out += "\x1b[?25h";
  shownCursorVisible = true;
}

}  // namespace

void TakeTerminalOutput() {
  QueryTerminalSize();
  std::string setup;
  if (WindowBottom() > 1) {
    setup += "\x1b[1;";
    AppendNumber(setup, WindowBottom());
    setup += 'r';
  }
  setup += "\x1b[?25l";
  QueueOutput(setup);
  shownValid = false;
  shownRow = shownColumn = 0;
  shownCursorVisible = false;
  shownCursorShape = -1;
}

namespace {

void Draw(bool last) {
  const ScreenChanges changes = TakeScreenChanges();
  if (!StreamState().outputIsTerminal || TerminalAway()) return;
  frame.clear();
  if (!shownValid || changes.cleared) {
    ClearTerminal(frame);
  } else if (changes.scrolls > 0) {
    ScrollTerminal(frame, changes.scrolls);
  }
  // The function-key row is the program's own: the last frame takes it off
  // the terminal, so that it is not left among the shell's lines.
  for (int row = 1; row <= VisibleRows(); ++row) {
    const bool keyRowGoes = last && row == kScreenRows && ScreenModel().functionKeyRow;
    DrawRow(frame, row, keyRowGoes ? kBlankRow.data() : ScreenModel().cells[row - 1]);
  }
  DrawCursor(frame, last);
  frame.append(static_cast<std::size_t>(changes.bells), '\a');
  QueueOutput(frame);
  FlushOutput();
}

DrawStep drawStep = nullptr;

}  // namespace

void DrawScreen() {
  if (drawStep != nullptr) return drawStep();
  Draw(false);
}

void DrawFrame() { Draw(false); }

void SetDrawStep(DrawStep step) { drawStep = step; }

void DrawLastScreen() { Draw(true); }

void ResetRenderer() {
  std::memset(shown, kBlank, sizeof shown);
  shownValid = false;
  shownRow = shownColumn = 0;
  shownCursorVisible = true;
  shownCursorShape = -1;
  frame.clear();
}
