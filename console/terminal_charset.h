// The character set of the terminal that the screen is drawn on, as the
// locale names it: its keys are read and its glyphs written in that set.
#pragma once

#include <string_view>

#include "console/code_page.h"

// UTF-8 until ReadTerminalCharset has read another set.
Charset TerminalCharset();

// Reads the set from the locale (LC_ALL, LC_CTYPE, LANG): ISO-8859-1 and
// ISO-8859-15 are taken as they are; UTF-8, the C and POSIX locales (most
// often an unset locale on a UTF-8 terminal) and every other set are UTF-8.
// The program itself goes on in the C locale.
void ReadTerminalCharset();

// The set that a locale's codeset name stands for.
Charset CharsetOfCodeset(std::string_view codeset);

// Back to UTF-8: the state at the start.
void ResetTerminalCharset();
