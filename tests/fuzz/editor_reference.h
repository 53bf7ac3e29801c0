// A line editor modelled from the rules of prompted input, for the fuzz
// checks to run beside the program's. The keys' meanings are tables copied
// from the rules (the Ctrl column byte by byte, the named keys by their
// modifiers); the line is held as the text before the entry position and the
// text after it, so that every edit is a move between the two; where the
// entry stands on the screen follows from one formula: the text window has
// scrolled just enough rows to show the last character and the cursor.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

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

// The Ctrl column of the editing keys, for the codes 0 to 31: what each
// byte does when it is typed or read from a redirected input.
inline constexpr Action kCtrlColumn[32] = {
    Action::Beep,           Action::Type,        Action::WordLeft,     Action::Interrupt,  // 0 ^2, A, B, C
    Action::Type,           Action::DeleteToEnd, Action::WordRight,    Action::Beep,       // D, E, F, G
    Action::Backspace,      Action::Tab,         Action::InsertOff,    Action::Home,       // H, I, J, K
    Action::Beep,           Action::Enter,       Action::End,          Action::Type,       // L, M, N, O
    Action::Type,           Action::Type,        Action::ToggleInsert, Action::Type,       // P, Q, R, S
    Action::FunctionKeyRow, Action::Erase,       Action::Type,         Action::Type,       // T, U, V, W
    Action::Type,           Action::Type,        Action::Type,         Action::Erase,      // X, Y, Z, Esc
    Action::Right,          Action::Left,        Action::Beep,         Action::Beep,       // \, ], ^, _
};

inline Action ControlAction(unsigned char code) { return code < 32 ? kCtrlColumn[code] : Action::Type; }

inline bool IsLetterOrDigit(unsigned char c) {
  return std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
             .find(static_cast<char>(c)) != std::string_view::npos;
}

// The named keys of a terminal: what each does alone, with Shift only, with
// Ctrl (and no Alt), and with Alt.
struct NamedRow {
  KeyId id;
  Action plain, shift, ctrl, alt;
};
inline constexpr NamedRow kNamedKeys[] = {
    {KeyId::Left, Action::Left, Action::Left, Action::WordLeft, Action::Nothing},
    {KeyId::Right, Action::Right, Action::Right, Action::WordRight, Action::Nothing},
    {KeyId::Home, Action::Home, Action::Home, Action::Beep, Action::Nothing},
    {KeyId::End, Action::End, Action::End, Action::DeleteToEnd, Action::Nothing},
    {KeyId::Up, Action::Beep, Action::Beep, Action::Beep, Action::Nothing},
    {KeyId::Down, Action::Beep, Action::Beep, Action::Beep, Action::Nothing},
    {KeyId::Insert, Action::ToggleInsert, Action::Nothing, Action::Nothing, Action::Nothing},
    {KeyId::Delete, Action::Delete, Action::Nothing, Action::Nothing, Action::Nothing},
    {KeyId::PageUp, Action::Beep, Action::Beep, Action::Beep, Action::Beep},
    {KeyId::PageDown, Action::Beep, Action::Beep, Action::Beep, Action::Beep},
    {KeyId::BackTab, Action::Beep, Action::Beep, Action::Beep, Action::Beep},
    {KeyId::Unmapped, Action::Beep, Action::Beep, Action::Beep, Action::Beep},
    {KeyId::Function, Action::Nothing, Action::Beep, Action::Beep, Action::Beep},
};

// A key of the keyboard as the decoder gives it.
inline Action KeyAction(const Key& key) {
  if (key.id == KeyId::Byte) return ControlAction(key.code);
  if (key.id == KeyId::Alt)
    return IsLetterOrDigit(key.code) || key.code == '-' || key.code == '=' ? Action::Beep : Action::Nothing;
  for (const NamedRow& row : kNamedKeys) {
    if (row.id != key.id) continue;
    if ((key.mods & kAlt) != 0) return row.alt;
    if ((key.mods & kCtrl) != 0) return row.ctrl;
    return key.mods == 0 ? row.plain : row.shift;
  }
  return Action::Nothing;  // the keypad 5 and sequences that mean nothing
}

// The keys that switch insert mode off before their own effect.
inline constexpr Action kInsertOff[] = {
    Action::Enter, Action::InsertOff, Action::Left,      Action::Right,       Action::Home,
    Action::End,   Action::WordLeft,  Action::WordRight, Action::DeleteToEnd, Action::Erase};

// One line being edited. Cells count along the screen from 0 at row 1,
// column 1, 80 to a row; the origin is the cell of the entry's first
// character, which goes negative when scrolls move it off the top.
struct Line {
  std::string entry;         // before + after, kept for the checks
  std::size_t position = 0;  // before.size()
  bool insert = false;
  long origin = 0;
  std::size_t longest = 0;  // the longest the entry has been: cells after it are blank
  int bells = 0;            // since the last look
  bool ended = false;

  std::string before;  // the characters before the entry position
  std::string after;   // the characters from it on

  // The window has scrolled as far as showing the last character and the
  // cursor's cell needs, never back.
  void PlaceCursor() {
    const std::size_t size = before.size() + after.size();
    const long farthest = static_cast<long>(std::max(before.size(), size == 0 ? 0 : size - 1));
    if (origin + farthest >= kWindowCells)
      origin -= ((origin + farthest - kWindowCells) / kRowCells + 1) * kRowCells;
  }

  long CursorCell() const { return origin + static_cast<long>(position); }

  void Type(std::string_view characters) {
    const std::size_t size = before.size() + after.size();
    const std::size_t grown =
        insert ? size + characters.size() : std::max(size, before.size() + characters.size());
    if (grown > kLongestEntry) {
      ++bells;
      return;
    }
    if (!insert) after.erase(0, std::min(after.size(), characters.size()));
    before += characters;
  }

  // Applies one key; `typed` is the character it types.
  void Apply(Action action, unsigned char typed, bool& functionKeyRow) {
    if (std::find(std::begin(kInsertOff), std::end(kInsertOff), action) != std::end(kInsertOff))
      insert = false;
    const auto isWord = [](char c) { return IsLetterOrDigit(static_cast<unsigned char>(c)); };
    switch (action) {
      case Action::Type: Type(std::string(1, static_cast<char>(typed))); break;
      case Action::Enter:
      case Action::Interrupt:
        before += after;
        after.clear();
        ended = true;
        break;
      case Action::Backspace:
        if (!before.empty()) {
          before.pop_back();
        } else if (!after.empty()) {
          after.erase(0, 1);
        }
        break;
      case Action::Delete:
        if (!after.empty()) after.erase(0, 1);
        break;
      case Action::Left:
        if (!before.empty()) {
          after.insert(after.begin(), before.back());
          before.pop_back();
        }
        break;
      case Action::Right:
        if (after.empty()) {
          Type(" ");
        } else {
          before += after.front();
          after.erase(0, 1);
        }
        break;
      case Action::Home:
        after = before + after;
        before.clear();
        break;
      case Action::End:
        before += after;
        after.clear();
        break;
      case Action::WordLeft:
        while (!before.empty() && !isWord(before.back())) MoveLeft();
        while (!before.empty() && isWord(before.back())) MoveLeft();
        break;
      case Action::WordRight:
        while (!after.empty() && isWord(after.front())) MoveRight();
        while (!after.empty() && !isWord(after.front())) MoveRight();
        break;
      case Action::DeleteToEnd: after.clear(); break;
      case Action::Erase:
        before.clear();
        after.clear();
        break;
      case Action::ToggleInsert: insert = !insert; break;
      case Action::Tab: Type(std::string(8 - before.size() % 8, ' ')); break;
      case Action::FunctionKeyRow: functionKeyRow = !functionKeyRow; break;
      case Action::Beep: ++bells; break;
      case Action::InsertOff:
      case Action::Nothing: break;
    }
    // Enter leaves the cursor after the entry without placing it there: an
    // entry that ends at column 80 of row 24 does not scroll the window.
    if (!ended) PlaceCursor();
    entry = before + after;
    position = before.size();
    longest = std::max(longest, entry.size());
  }

  void MoveLeft() {
    after.insert(after.begin(), before.back());
    before.pop_back();
  }
  void MoveRight() {
    before += after.front();
    after.erase(0, 1);
  }
};

}  // namespace editor_reference
