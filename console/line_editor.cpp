/*
 * Edits one line of input on the screen, key by key, until Enter, the interrupt key or the end of
 * the input ends it. Each pass of the loop in EditLine takes a key from ReadKey, turns it into an
 * editing function, switches insert mode off where that function calls for it, then changes the
 * entry and redraws it from the first changed character. Screen places are worked out from the
 * entry's origin and an index, so the origin must be corrected after any output that may scroll.
 * The position must be set before Redraw, which ends by putting the cursor there.
 */
#include "console/line_editor.h"

#include <algorithm>

#include "console/screen.h"

namespace {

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

struct Editor {
  // The caller's own string: every edit changes it directly.
  std::string& entry;
  // From 0 to the entry's length; at the length the cursor stands just past the text.
  std::size_t position = 0;
  bool insert = false;
  int originRow;
  int originColumn;  // 81 when the prompt ended in column 80
  // The scroll count that originRow already allows for.
  std::uint64_t scrolls;
};

// The text window scrolls under the entry while it grows past row 24; its
// origin moves up with it.
void FollowScrolls(Editor& editor) {
  // Only scrolls since the last call count: when the count has gone from 7 to 9, an origin in row
  // 20 moves to row 18, and a second call straight after changes nothing.
  const auto moved = ScreenModel().scrollCount - editor.scrolls;
  editor.originRow -= static_cast<int>(moved);
  editor.scrolls = ScreenModel().scrollCount;
}

// Puts the cursor where the character at `index` is written next.
void MoveToIndex(const Editor& editor, std::size_t index) {
  // The formula below starts from the character before `index`, and index 0 has none.
  if (index == 0) {
    SetCursor(editor.originRow, editor.originColumn);
    return;
  }
  // The cell of the character before `index`, counted from 0; the cursor goes one column after it,
  // on the same row. With the origin at row 5, column 78, index 3 gives cell 399, so row 5, column
  // 81; index 4 gives cell 400, so row 6, column 2.
  const long cell = static_cast<long>(editor.originRow - 1) * kScreenColumns + (editor.originColumn - 1) +
                    static_cast<long>(index) - 1;
  SetCursor(static_cast<int>(cell / kScreenColumns) + 1, static_cast<int>(cell % kScreenColumns) + 2);
}

// Shows the cursor on the cell of the entry position; a cell just past
// column 80 is shown at column 1 of the next row.
void PlaceCursor(Editor& editor) {
  MoveToIndex(editor, editor.position);
  if (ScreenModel().cursorColumn > kScreenColumns) {
    // Moving to the next row can scroll the window at the bottom, hence the origin is corrected at
    // once.
    AdvanceLineOnScreenOnly();
    FollowScrolls(editor);
  }
  ShowCursor(true, editor.insert);
}

// Writes the entry again from `from` and blanks what a shorter entry no longer covers.
void Redraw(Editor& editor, std::size_t from, std::size_t oldLength) {
  MoveToIndex(editor, from);
  for (std::size_t i = from; i < editor.entry.size(); ++i) {
    WriteOnScreenOnly(static_cast<unsigned char>(editor.entry[i]));
    FollowScrolls(editor);
  }
  // Runs only when the entry got shorter: "abcd" without its "b" is redrawn from 1 as "cd", then
  // index 3, the old last cell, is blanked.
  for (std::size_t i = editor.entry.size() > from ? editor.entry.size() : from; i < oldLength; ++i) {
    WriteOnScreenOnly(kBlank);
    FollowScrolls(editor);
  }
  PlaceCursor(editor);
}

void Type(Editor& editor, const std::string& characters) {
  const std::size_t length = editor.entry.size();
  // Overwriting lengthens the entry only by what goes past its end: 5 characters typed at position
  // 3 of a 5-character entry give 8, while inserting them gives 10.
  const std::size_t grown =
      editor.insert ? length + characters.size() : std::max(length, editor.position + characters.size());
  if (grown > kMaxEntryLength) {
    // Nothing is typed, but a Right that switched insert mode off still
    // changes the cursor's shape.
    Beep();
    PlaceCursor(editor);
    return;
  }
  if (editor.insert) {
    editor.entry.insert(editor.position, characters);
  } else {
    // Near the end fewer characters are left to replace than are typed, so the count is cut to
    // those; the position never exceeds the length, so the subtraction cannot wrap.
    editor.entry.replace(editor.position, std::min(characters.size(), length - editor.position), characters);
  }
  const std::size_t from = editor.position;
  editor.position += characters.size();
  Redraw(editor, from, length);
}

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Passes over separators first, then the word before them: in "AB, CD" position 6 goes to 4, and 4
// goes to 0.
std::size_t WordLeft(const std::string& entry, std::size_t position) {
  while (position > 0 && !IsWordCharacter(entry[position - 1])) --position;
  while (position > 0 && IsWordCharacter(entry[position - 1])) --position;
  return position;
}

// Leaves the current word, then the separators after it: in "AB, CD" position 0 goes to 2 and on
// to 4; from the last word it ends at the entry's length.
std::size_t WordRight(const std::string& entry, std::size_t position) {
  while (position < entry.size() && IsWordCharacter(entry[position])) ++position;
  while (position < entry.size() && !IsWordCharacter(entry[position])) ++position;
  return position;
}

// The terminal's erase character arrives here as 8, because DecodeKey has already changed it.
EditAction ByteAction(unsigned char code) {
  switch (code) {
    case 2: return EditAction::WordLeft;
    case 3: return EditAction::Interrupt;
    case 5: return EditAction::DeleteToEnd;
    case 6: return EditAction::WordRight;
    case 8: return EditAction::Backspace;
    case 9: return EditAction::Tab;
    case 10: return EditAction::InsertOff;
    case 11: return EditAction::Home;
    case 13: return EditAction::Enter;
    case 14: return EditAction::End;
    case 18: return EditAction::ToggleInsert;
    case 20: return EditAction::ToggleFunctionKeyRow;
    case 21:
    case 27: return EditAction::Erase;
    case 28: return EditAction::Right;
    case 29: return EditAction::Left;
    case 0:
    case 7:
    case 12:
    case 30:
    case 31: return EditAction::Beep;
    default: return EditAction::Type;  // 1, 4, 15 to 17, 19, 22 to 26, 127 and every character
  }
}

EditAction EditActionOf(const KeyPress& press) {
  const Key& key = press.key;
  const bool ctrl = (key.mods & kCtrl) != 0;
  const bool alt = (key.mods & kAlt) != 0;
  switch (key.id) {
    case KeyId::Byte:
      // Redirected lines end in 10 as well as in 13; a 10 right after a 13 is
      // the rest of the same line end.
      if (press.fromStream && key.code == 10)
        return press.followsReturn ? EditAction::Nothing : EditAction::Enter;
      return ByteAction(key.code);
    case KeyId::Left:
      // Alt is tested before Ctrl, so both together do nothing; Shift is not looked at, and
      // Shift+Left moves like Left.
      if (alt) return EditAction::Nothing;
      return ctrl ? EditAction::WordLeft : EditAction::Left;
    case KeyId::Right:
      if (alt) return EditAction::Nothing;
      return ctrl ? EditAction::WordRight : EditAction::Right;
    case KeyId::Home:
      if (alt) return EditAction::Nothing;
      return ctrl ? EditAction::Beep : EditAction::Home;
    case KeyId::End:
      if (alt) return EditAction::Nothing;
      return ctrl ? EditAction::DeleteToEnd : EditAction::End;
    case KeyId::Insert: return key.mods == 0 ? EditAction::ToggleInsert : EditAction::Nothing;
    case KeyId::Delete: return key.mods == 0 ? EditAction::Delete : EditAction::Nothing;
    case KeyId::Up:
    case KeyId::Down: return alt ? EditAction::Nothing : EditAction::Beep;
    case KeyId::PageUp:
    case KeyId::PageDown:
    case KeyId::BackTab:
    case KeyId::Unmapped: return EditAction::Beep;
    case KeyId::Function: return key.mods == 0 ? EditAction::Nothing : EditAction::Beep;
    case KeyId::Alt: {
      // For KeyId::Alt the character is in `code`.
      const unsigned char c = key.code;
      const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      return letterOrDigit || c == '-' || c == '=' ? EditAction::Beep : EditAction::Nothing;
    }
    case KeyId::Keypad5:
    case KeyId::Unknown: return EditAction::Nothing;
  }
  return EditAction::Nothing;
}

// Insert mode goes off before the key's own effect for the moves, Enter,
// Ctrl+J, Ctrl+End and Esc; the other keys leave it as it is.
bool SwitchesInsertOff(EditAction action) {
  switch (action) {
    case EditAction::Enter:
    case EditAction::Left:
    case EditAction::Right:
    case EditAction::Home:
    case EditAction::End:
    case EditAction::WordLeft:
    case EditAction::WordRight:
    case EditAction::DeleteToEnd:
    case EditAction::Erase:
    case EditAction::InsertOff: return true;
    case EditAction::Type:
    case EditAction::Backspace:
    case EditAction::Delete:
    case EditAction::ToggleInsert:
    case EditAction::Tab:
    case EditAction::ToggleFunctionKeyRow:
    case EditAction::Interrupt:
    case EditAction::Beep:
    case EditAction::Nothing: return false;
  }
  return false;
}

}  // namespace

LineEnd EditLine(std::string& entry) {
  entry.clear();
  // The origin is wherever the cursor stands now, so the prompt must be written before the call.
  Editor editor{
      entry, 0, false, ScreenModel().cursorRow, ScreenModel().cursorColumn, ScreenModel().scrollCount};
  PlaceCursor(editor);
  for (;;) {
    const KeyPress press = ReadKey();
    if (press.endOfInput) {
      ShowCursor(false, editor.insert);
      return LineEnd::EndOfInput;
    }
    const EditAction action = EditActionOf(press);
    // Done before the action, so that the cursor drawn by it already has the new shape.
    if (SwitchesInsertOff(action)) editor.insert = false;
    // The length before the edit, which tells Redraw how many old cells may need blanking.
    const std::size_t length = entry.size();
    switch (action) {
      case EditAction::Type: Type(editor, std::string(1, static_cast<char>(press.key.code))); break;
      case EditAction::Enter:
      case EditAction::Interrupt:
        // Leaves the cursor after the last character, wherever it was in the entry, so later
        // output does not overwrite the text. The entry keeps its text for Interrupt too.
        MoveToIndex(editor, length);
        ShowCursor(false, editor.insert);
        return action == EditAction::Enter ? LineEnd::Enter : LineEnd::Interrupt;
      case EditAction::Backspace:
        if (editor.position > 0) {
          --editor.position;
          entry.erase(editor.position, 1);
          Redraw(editor, editor.position, length);
        } else if (length > 0) {
          // At the start of the entry there is nothing to the left, so the first character goes
          // instead, as with Delete.
          entry.erase(0, 1);
          Redraw(editor, 0, length);
        }
        break;
      case EditAction::Delete:
        if (editor.position < length) {
          entry.erase(editor.position, 1);
          Redraw(editor, editor.position, length);
        }
        break;
      case EditAction::Left:
        if (editor.position > 0) --editor.position;
        PlaceCursor(editor);
        break;
      case EditAction::Right:
        if (editor.position < length) {
          ++editor.position;
          PlaceCursor(editor);
        } else {
          // At the end of the entry Right adds a space, subject to the length limit in Type.
          Type(editor, " ");
        }
        break;
      case EditAction::Home:
        editor.position = 0;
        PlaceCursor(editor);
        break;
      case EditAction::End:
        editor.position = length;
        PlaceCursor(editor);
        break;
      case EditAction::WordLeft:
        editor.position = WordLeft(entry, editor.position);
        PlaceCursor(editor);
        break;
      case EditAction::WordRight:
        editor.position = WordRight(entry, editor.position);
        PlaceCursor(editor);
        break;
      case EditAction::DeleteToEnd:
        entry.resize(editor.position);
        // Nothing is left to write from here on, so this only blanks the cells up to the old
        // length.
        Redraw(editor, editor.position, length);
        break;
      case EditAction::Erase:
        entry.clear();
        editor.position = 0;
        Redraw(editor, 0, length);
        break;
      case EditAction::ToggleInsert:
        editor.insert = !editor.insert;
        PlaceCursor(editor);
        break;
      // Spaces up to the next multiple of 8, counted from the start of the entry and not from the
      // screen column: 5 at position 3, 8 at position 8. When they do not all fit, none is typed.
      case EditAction::Tab: Type(editor, std::string(8 - editor.position % 8, ' ')); break;
      case EditAction::ToggleFunctionKeyRow: SetFunctionKeyRow(!ScreenModel().functionKeyRow); break;
      // Insert mode is already off by now; this only shows the cursor in its new shape.
      case EditAction::InsertOff: PlaceCursor(editor); break;
      case EditAction::Beep: Beep(); break;
      case EditAction::Nothing: break;
    }
  }
}
