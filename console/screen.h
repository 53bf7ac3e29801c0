// The screen operations: clearing, placing the cursor, printing items, and the
// writing of characters and line advances that every output goes through.
// This is the one tee of the output: each writing says by its name whether
// it goes to the screen only or to the screen and the stream, and the stream
// takes its part only where the screen is not drawn on a terminal.
#pragma once

#include <string_view>

#include "console/code_place.h"
#include "console/console_state.h"

void ClearScreen(CodePlace where);

// Raises error 5 when the row or the column is out of range.
void Locate(int row, int column, CodePlace where);

// Prints `text` as one item, then ends the line when `endLine` is true.
void PrintText(std::string_view text, bool endLine, CodePlace where);

// Prints the number's text and one blank as one item.
void PrintNumber(float value, bool endLine, CodePlace where);

// Writes one character at the cursor on the screen only, advancing the line
// first from column 81: a redirected output gets nothing (the line editor's
// typing, whose entry goes to the stream once its line has ended).
void WriteOnScreenOnly(unsigned char code);
// The line advance on the screen only.
void AdvanceLineOnScreenOnly();

// Writes characters one by one, with no item rule, on the screen and, where
// it takes them, on the stream.
void WriteOnScreenAndStream(std::string_view text);

// Ends the line: column 1 of the next row, scrolling rows 1 to 24 from row 24
// or 25; on the stream, where it takes it, the line end.
void AdvanceLineOnScreenAndStream();

// The typed entry on the stream, once its line has ended: the screen has
// shown it while it was typed.
void EchoEntryOnStreamOnly(std::string_view entry);

// False once writing the output has failed: from then on nothing written
// reaches the user.
bool OutputAlive();

// Shows or blanks the function-key row on row 25.
void SetFunctionKeyRow(bool on);

// The terminal's bell.
void Beep();

// Places the cursor with no check (the line editor's cursor).
void SetCursor(int row, int column);

// Shows or hides the cursor, in its insert or overwrite shape.
void ShowCursor(bool shown, bool insert);

// The screen at program start: blank, the cursor at the top left, nothing
// changed since a draw.
void ResetScreen();

// The screen model, to read.
const ConsoleState& ScreenModel();

// What the screen did since the last draw took it, to read.
const ScreenChanges& PendingScreenChanges();

// What the screen did since the last draw took it, taken for a draw: from
// then on nothing has changed.
ScreenChanges TakeScreenChanges();
