// The line editor of a prompt: one line of at most 255 characters, typed and
// edited on the screen from the cursor.
#pragma once

#include <string>

#include "console/key_input.h"

inline constexpr std::size_t kMaxEntryLength = 255;

enum class LineEnd { Enter, Interrupt, EndOfInput };

// Reads one line from the cursor, which is the entry's origin, into `entry`.
// The screen shows the entry while it is typed; on Enter the cursor stands
// right after the entry, on the interrupt too.
LineEnd EditLine(std::string& entry);
