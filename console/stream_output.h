// The one writer of a redirected output (or of a terminal that the screen is
// not drawn on): its column, its half of the item rule, the UTF-8 of every
// character and the echo of a typed entry. The screen operations, the tee of
// the output, call it only where the stream takes the text.
#pragma once

#include <string_view>

// The item rule on the stream's own column: an item of `length` characters
// that would not end on the line starts on the next one.
void StreamStartItem(int length);

// Characters one after the other, each as the UTF-8 of its glyph.
void StreamWriteText(std::string_view text);

// The line end: the bytes 13 and 10.
void StreamLineAdvance();

// The typed entry, once its line has ended: every byte as its glyph's UTF-8.
void StreamEchoEntry(std::string_view entry);

// Column 1 again: the state at the start.
void ResetStreamOutput();
