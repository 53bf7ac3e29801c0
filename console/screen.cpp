#include "console/screen.h"

#include <cstring>

#include "console/number_format.h"
#include "console/run_time_error.h"
#include "console/stream_io.h"
#include "console/stream_output.h"

namespace {

// The screen model and what it did since the last draw: written here only.
ConsoleState console;
ScreenChanges screenChanges;

void BlankRow(int row) { std::memset(console.cells[row - 1], kBlank, kScreenColumns); }

void DrawFunctionKeyRow() {
  BlankRow(kScreenRows);
  // Ten fields of eight columns: the key's number, then blanks (no key has a text).
  for (std::size_t key = 1; key <= 10; ++key) {
    unsigned char* field = console.cells[kScreenRows - 1] + (key - 1) * 8;
    if (key < 10) {
      field[0] = static_cast<unsigned char>('0' + key);
    } else {
      field[0] = '1';
      field[1] = '0';
    }
  }
}

// The one decision of where the text goes besides the screen: a redirected
// output, or a terminal that the screen is not drawn on, takes it as a stream
// of its own; a terminal that the screen is drawn on takes only the drawing;
// an output that has failed takes nothing more.
bool StreamTakesText() { return !StreamState().outputIsTerminal && OutputAlive(); }

void ScrollWindow() {
  std::memmove(console.cells[0], console.cells[1], std::size_t{kWindowRows - 1} * kScreenColumns);
  BlankRow(kWindowRows);
  ++console.scrollCount;
  ++screenChanges.scrolls;
}

// The item rule: an item that starts after column 1 and would not end on the
// row starts on the next one. The screen and a redirected output each apply it
// to their own column.
void PrintItem(std::string_view text, bool endLine) {
  const int length = static_cast<int>(text.size());
  if (console.cursorColumn > 1 && console.cursorColumn + length - 1 > kScreenColumns) {
    AdvanceLineOnScreenOnly();
  }
  if (StreamTakesText()) StreamStartItem(length);
  WriteOnScreenAndStream(text);
  if (endLine) AdvanceLineOnScreenAndStream();
}

}  // namespace

void AdvanceLineOnScreenOnly() {
  console.cursorColumn = 1;
  if (console.cursorRow == kScreenRows) console.cursorRow = kWindowRows;
  if (console.cursorRow == kWindowRows) {
    ScrollWindow();
  } else {
    ++console.cursorRow;
  }
}

void WriteOnScreenOnly(unsigned char code) {
  if (console.cursorColumn > kScreenColumns) AdvanceLineOnScreenOnly();
  console.cells[console.cursorRow - 1][console.cursorColumn - 1] = code;
  ++console.cursorColumn;
}

void WriteOnScreenAndStream(std::string_view text) {
  // The cells in runs up to the end of each row; the stream in one piece.
  std::size_t done = 0;
  while (done < text.size()) {
    if (console.cursorColumn > kScreenColumns) AdvanceLineOnScreenOnly();
    const std::size_t room =
        static_cast<std::size_t>(kScreenColumns) + 1 - static_cast<std::size_t>(console.cursorColumn);
    const std::size_t run = text.size() - done < room ? text.size() - done : room;
    std::memcpy(&console.cells[console.cursorRow - 1][console.cursorColumn - 1], text.data() + done, run);
    console.cursorColumn += static_cast<int>(run);
    done += run;
  }
  if (StreamTakesText()) StreamWriteText(text);
}

void AdvanceLineOnScreenAndStream() {
  AdvanceLineOnScreenOnly();
  if (StreamTakesText()) StreamLineAdvance();
}

void EchoEntryOnStreamOnly(std::string_view entry) {
  if (StreamTakesText()) StreamEchoEntry(entry);
}

bool OutputAlive() { return !StreamState().outputFailed; }

void ClearScreen(CodePlace where) {
  MarkStatement(where);
  std::memset(console.cells, kBlank, sizeof console.cells);
  if (console.functionKeyRow) DrawFunctionKeyRow();
  console.cursorRow = 1;
  console.cursorColumn = 1;
  screenChanges.cleared = true;
  screenChanges.scrolls = 0;
}

void Locate(int row, int column, CodePlace where) {
  MarkStatement(where);
  const int lastRow = console.functionKeyRow ? kWindowRows : kScreenRows;
  if (row < 1 || row > lastRow || column < 1 || column > kScreenColumns) RaiseError(kIllegalFunctionCall);
  console.cursorRow = row;
  console.cursorColumn = column;
}

void PrintText(std::string_view text, bool endLine, CodePlace where) {
  MarkStatement(where);
  PrintItem(text, endLine);
}

void PrintNumber(float value, bool endLine, CodePlace where) {
  MarkStatement(where);
  char item[kNumberTextCapacity + 1];
  const int length = FormatNumber(value, item);
  item[length] = ' ';
  PrintItem(std::string_view(item, static_cast<std::size_t>(length) + 1), endLine);
}

void SetFunctionKeyRow(bool on) {
  console.functionKeyRow = on;
  if (on) {
    DrawFunctionKeyRow();
  } else {
    BlankRow(kScreenRows);
  }
}

void Beep() {
  if (StreamState().outputIsTerminal) ++screenChanges.bells;
}

void SetCursor(int row, int column) {
  console.cursorRow = row;
  console.cursorColumn = column;
}

void ShowCursor(bool shown, bool insert) {
  console.cursorShown = shown;
  console.insertCursor = insert;
}

const ConsoleState& ScreenModel() { return console; }

const ScreenChanges& PendingScreenChanges() { return screenChanges; }

ScreenChanges TakeScreenChanges() {
  const ScreenChanges changes = screenChanges;
  screenChanges = ScreenChanges{};
  return changes;
}

void ResetScreen() {
  console = ConsoleState{};
  std::memset(console.cells, kBlank, sizeof console.cells);
  screenChanges = ScreenChanges{};
}
