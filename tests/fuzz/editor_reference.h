// A line editor written again from the rules of prompted input, for the fuzz
// checks to run beside the program's: the entry, the entry position, insert
// mode, the 255 limit, the bells, the function-key row, and where the entry
// and the cursor stand on the screen as the text window scrolls under them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "console/keys.h"

namespace editor_reference {

constexpr std::size_t kLongestEntry = 255;
constexpr long kRowCells = 80;
constexpr long kWindowCells = 24 * kRowCells;  // the cells of rows 1 to 24

enum class Action {
  Type,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  DeleteToEnd,
  Erase,
  ToggleInsert,
  Tab,
  FunctionKeyRow,
  Interrupt,
  InsertOff,
  Beep,
  Nothing,
};

// A key or byte with its Ctrl meaning.
inline Action ControlAction(unsigned char code) {
  switch (code) {
    case 13: return Action::Enter;           // Ctrl+M
    case 8: return Action::Backspace;        // Ctrl+H
    case 29: return Action::Left;            // Ctrl+]
    case 28: return Action::Right;           // Ctrl+\ .
    case 11: return Action::Home;            // Ctrl+K
    case 14: return Action::End;             // Ctrl+N
    case 2: return Action::WordLeft;         // Ctrl+B
    case 6: return Action::WordRight;        // Ctrl+F
    case 5: return Action::DeleteToEnd;      // Ctrl+E
    case 27:                                 // Esc
    case 21: return Action::Erase;           // Ctrl+U
    case 18: return Action::ToggleInsert;    // Ctrl+R
    case 9: return Action::Tab;              // Ctrl+I
    case 20: return Action::FunctionKeyRow;  // Ctrl+T
    case 3: return Action::Interrupt;        // Ctrl+C
    case 10: return Action::InsertOff;       // Ctrl+J
    case 0:                                  // Ctrl+2
    case 7:                                  // Ctrl+G
    case 12:                                 // Ctrl+L
    case 30:                                 // Ctrl+^
    case 31: return Action::Beep;            // Ctrl+_
    default: return Action::Type;            // characters, and 1, 4, 15-17, 19, 22-26, 127
  }
}

inline bool IsLetterOrDigit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A key of the keyboard as the decoder gives it.
inline Action KeyAction(const Key& key) {
  const bool ctrl = (key.mods & kCtrl) != 0;
  const bool alt = (key.mods & kAlt) != 0;
  switch (key.id) {
    case KeyId::Byte: return ControlAction(key.code);
    case KeyId::Left: return alt ? Action::Nothing : ctrl ? Action::WordLeft : Action::Left;
    case KeyId::Right: return alt ? Action::Nothing : ctrl ? Action::WordRight : Action::Right;
    case KeyId::Home: return alt ? Action::Nothing : ctrl ? Action::Beep : Action::Home;
    case KeyId::End: return alt ? Action::Nothing : ctrl ? Action::DeleteToEnd : Action::End;
    case KeyId::Insert: return key.mods == 0 ? Action::ToggleInsert : Action::Nothing;
    case KeyId::Delete: return key.mods == 0 ? Action::Delete : Action::Nothing;
    case KeyId::Up:
    case KeyId::Down: return alt ? Action::Nothing : Action::Beep;
    case KeyId::PageUp:
    case KeyId::PageDown:
    case KeyId::BackTab:
    case KeyId::Unmapped: return Action::Beep;
    case KeyId::Function: return key.mods == 0 ? Action::Nothing : Action::Beep;
    case KeyId::Alt:
      return IsLetterOrDigit(key.code) || key.code == '-' || key.code == '=' ? Action::Beep : Action::Nothing;
    default: return Action::Nothing;  // the keypad 5 and sequences that mean nothing
  }
}

inline bool TurnsInsertOff(Action action) {
  switch (action) {
    case Action::Enter:
    case Action::InsertOff:
    case Action::Left:
    case Action::Right:
    case Action::Home:
    case Action::End:
    case Action::WordLeft:
    case Action::WordRight:
    case Action::DeleteToEnd:
    case Action::Erase: return true;
    default: return false;
  }
}

// One line being edited. Cells count along the screen from 0 at row 1,
// column 1, 80 to a row; the origin is the cell of the entry's first
// character, which goes negative when scrolls move it off the top.
struct Line {
  std::string entry;
  std::size_t position = 0;
  bool insert = false;
  long origin = 0;
  std::size_t longest = 0;  // the longest the entry has been: cells after it are blank
  int bells = 0;            // since the last look
  bool ended = false;

  // The window scrolls whenever a character is written past row 24, and
  // when the cursor is put just past the end of row 24.
  void ScrollToShow(std::size_t index) {
    while (origin + static_cast<long>(index) >= kWindowCells) origin -= kRowCells;
  }
  void PlaceCursor() { ScrollToShow(position); }
  void Written() {
    if (!entry.empty()) ScrollToShow(entry.size() - 1);
    longest = std::max(longest, entry.size());
    PlaceCursor();
  }
  long CursorCell() const { return origin + static_cast<long>(position); }

  void Type(const std::string& characters) {
    const std::size_t grown =
        insert ? entry.size() + characters.size() : std::max(entry.size(), position + characters.size());
    if (grown > kLongestEntry) {
      ++bells;
      PlaceCursor();  // the shape follows a Right that switched insert mode off
      return;
    }
    for (char c : characters) {
      if (insert || position == entry.size()) {
        entry.insert(entry.begin() + static_cast<long>(position), c);
      } else {
        entry[position] = c;
      }
      ++position;
    }
    Written();
  }

  static bool IsWord(char c) { return IsLetterOrDigit(static_cast<unsigned char>(c)); }

  // Applies one key; `typed` is the character it types.
  void Apply(Action action, unsigned char typed, bool& functionKeyRow) {
    if (TurnsInsertOff(action)) insert = false;
    Effect(action, typed, functionKeyRow);
  }

  void Effect(Action action, unsigned char typed, bool& functionKeyRow) {
    switch (action) {
      case Action::Type: Type(std::string(1, static_cast<char>(typed))); break;
      case Action::Enter:
      case Action::Interrupt:
        position = entry.size();
        ended = true;
        break;
      case Action::Backspace:
        if (position > 0) {
          entry.erase(--position, 1);
          Written();
        } else if (!entry.empty()) {
          entry.erase(0, 1);
          Written();
        }
        break;
      case Action::Delete:
        if (position < entry.size()) {
          entry.erase(position, 1);
          Written();
        }
        break;
      case Action::Left:
        if (position > 0) --position;
        PlaceCursor();
        break;
      case Action::Right:
        if (position < entry.size()) {
          ++position;
          PlaceCursor();
        } else {
          Type(" ");
        }
        break;
      case Action::Home:
        position = 0;
        PlaceCursor();
        break;
      case Action::End:
        position = entry.size();
        PlaceCursor();
        break;
      case Action::WordLeft: {
        std::size_t p = position;
        while (p > 0 && !IsWord(entry[p - 1])) --p;
        while (p > 0 && IsWord(entry[p - 1])) --p;
        position = p;
        PlaceCursor();
        break;
      }
      case Action::WordRight: {
        std::size_t p = position;
        while (p < entry.size() && IsWord(entry[p])) ++p;
        while (p < entry.size() && !IsWord(entry[p])) ++p;
        position = p;
        PlaceCursor();
        break;
      }
      case Action::DeleteToEnd:
        entry.erase(position);
        Written();
        break;
      case Action::Erase:
        entry.clear();
        position = 0;
        Written();
        break;
      case Action::ToggleInsert:
        insert = !insert;
        PlaceCursor();
        break;
      case Action::Tab: Type(std::string(8 - position % 8, ' ')); break;
      case Action::FunctionKeyRow: functionKeyRow = !functionKeyRow; break;
      case Action::InsertOff: PlaceCursor(); break;
      case Action::Beep: ++bells; break;
      case Action::Nothing: break;
    }
  }
};

}  // namespace editor_reference
