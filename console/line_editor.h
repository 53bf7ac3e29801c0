// The line editor of a prompt: one line of at most 255 characters, typed and
// edited on the screen from the cursor.
#pragma once

#include <string>

#include "console/key_input.h"

inline constexpr std::size_t kMaxEntryLength = 255;

enum class LineEnd { Enter, Interrupt, EndOfInput };

// The editing function of a key.
enum class EditAction {
  Type,  // the key's character goes into the entry
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  DeleteToEnd,  // Ctrl+End
  Erase,        // Esc
  ToggleInsert,
  Tab,
  ToggleFunctionKeyRow,
  Interrupt,
  InsertOff,  // Ctrl+J
  Beep,
  Nothing,  // keys that do nothing, without a sound
};

EditAction EditActionOf(const KeyPress& press);

// Reads one line from the cursor, which is the entry's origin, into `entry`.
// The screen shows the entry while it is typed; on Enter the cursor stands
// right after the entry, on the interrupt too.
LineEnd EditLine(std::string& entry);
