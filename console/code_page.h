// The console's code page 437: every byte of an entry or a cell is shown as
// its glyph, and characters typed on a UTF-8 terminal come in as their byte.
#pragma once

#include <string_view>

// The UTF-8 text of the glyph of byte `code` (0 and 32 are a blank; 1 to 31
// and 127 are the code page's pictures).
std::string_view GlyphUtf8(unsigned char code);

// The byte of code page 437 whose glyph is `codePoint`, or -1 when the code
// page has none. ASCII 32 to 126 map to themselves; control code points get -1.
int CodePageByte(char32_t codePoint);
