#include "console/windows_key_events.h"

#include "console/code_page.h"

namespace {

using namespace windows_keys;

std::uint8_t Modifiers(std::uint32_t state) {
  unsigned mods = 0;
  if (state & kShiftPressed) mods |= ::kShift;
  if (state & (kLeftAlt | kRightAlt)) mods |= ::kAlt;
  if (state & (kLeftCtrl | kRightCtrl)) mods |= ::kCtrl;
  return static_cast<std::uint8_t>(mods);
}

// The keys that give no character, named by their virtual-key code.
bool NamedKey(std::uint16_t virtualKey, KeyId& id) {
  switch (virtualKey) {
    case kUp: id = KeyId::Up; return true;
    case kDown: id = KeyId::Down; return true;
    case kLeft: id = KeyId::Left; return true;
    case kRight: id = KeyId::Right; return true;
    case kHome: id = KeyId::Home; return true;
    case kEnd: id = KeyId::End; return true;
    case kInsert: id = KeyId::Insert; return true;
    case kDelete: id = KeyId::Delete; return true;
    case kPrior: id = KeyId::PageUp; return true;
    case kNext: id = KeyId::PageDown; return true;
    case kClear: id = KeyId::Keypad5; return true;
    default: return false;
  }
}

// The code page's byte for a typed character: control codes as they are,
// the rest through the code page's glyphs; -1 when the code page lacks it.
int CharacterByte(char16_t character) {
  if (character < 32 || character == 127) return character;
  return CodePageByte(character);
}

// The character of a letter or digit key pressed with Alt, for a console
// that gives none with Alt held.
char16_t AltKeyCharacter(const ConsoleKeyEvent& event) {
  const std::uint16_t vk = event.virtualKey;
  if (vk >= kKey0 && vk <= kKey0 + 9) return static_cast<char16_t>(vk);
  if (vk >= kKeyA && vk <= kKeyA + 25) {
    return static_cast<char16_t>((event.controlState & kShiftPressed) ? vk : vk + ('a' - 'A'));
  }
  return 0;
}

// Ctrl with a digit key, which the console gives no character: what a
// terminal sends for it (Ctrl+2 the byte 0, Ctrl+6 the byte 30).
int CtrlDigitByte(std::uint16_t virtualKey) {
  if (virtualKey == kKey0 + 2) return 0;
  if (virtualKey == kKey0 + 6) return 30;
  return -1;
}

// The character of Esc, Enter, Backspace and Tab, for a console that gives
// none with them.
char16_t ControlKeyCharacter(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case kEscape: return 27;
    case kReturn: return 13;
    case kBack: return 8;
    case kTab: return 9;
    default: return 0;
  }
}

Key Typed(unsigned char code) { return Key{KeyId::Byte, code, 0}; }

}  // namespace

bool TranslateKeyEvent(const ConsoleKeyEvent& event, Key& key) {
  const std::uint32_t state = event.controlState;
  const bool alt = (state & (kLeftAlt | kRightAlt)) != 0;
  const bool ctrl = (state & (kLeftCtrl | kRightCtrl)) != 0;
  char16_t character = event.character;

  if (!event.keyDown) {
    // A character typed as Alt and keypad digits comes when Alt is released.
    if (event.virtualKey != kAltKey || character == 0) return false;
    const int code = CharacterByte(character);
    key = code >= 0 ? Typed(static_cast<unsigned char>(code)) : Key{KeyId::Unmapped, 0, 0};
    return true;
  }
  if (event.virtualKey == kShiftKey || event.virtualKey == kControlKey || event.virtualKey == kAltKey)
    return false;

  KeyId id = KeyId::Unknown;
  if (NamedKey(event.virtualKey, id)) {
    key = Key{id, 0, Modifiers(state)};
    return true;
  }
  if (event.virtualKey >= kF1 && event.virtualKey <= kF12) {
    key = Key{KeyId::Function, static_cast<std::uint8_t>(event.virtualKey - kF1 + 1), Modifiers(state)};
    return true;
  }
  if (event.virtualKey == kCancel) {  // Ctrl+Break: the interrupt, as Ctrl+C
    key = Typed(3);
    return true;
  }
  if (event.virtualKey == kTab && (state & kShiftPressed)) {
    key = Key{KeyId::BackTab, 0, static_cast<std::uint8_t>(Modifiers(state) & ~::kShift)};
    return true;
  }

  // Surrogate pairs come as two events; no character of the code page needs
  // one, so the second half stands for a character that the code page lacks.
  if (character >= 0xD800 && character <= 0xDBFF) return false;
  if (character >= 0xDC00 && character <= 0xDFFF) {
    key = Key{KeyId::Unmapped, 0, 0};
    return true;
  }

  // Right Alt on many keyboards is AltGr, which the console reports as Ctrl
  // and Alt together: it types the character it gives.
  const bool altGr = alt && ctrl && character >= 32;
  if (alt && !altGr) {
    if (character == 0) character = AltKeyCharacter(event);
    if (character == 0) return false;
    const int code = CharacterByte(character);
    key = code >= 0 ? Key{KeyId::Alt, static_cast<std::uint8_t>(code), 0} : Key{KeyId::Unmapped, 0, 0};
    return true;
  }
  if (character == 0) character = ControlKeyCharacter(event.virtualKey);
  if (character == 0) {
    const int code = ctrl ? CtrlDigitByte(event.virtualKey) : -1;
    if (code < 0) return false;
    key = Typed(static_cast<unsigned char>(code));
    return true;
  }
  const int code = CharacterByte(character);
  key = code >= 0 ? Typed(static_cast<unsigned char>(code)) : Key{KeyId::Unmapped, 0, 0};
  return true;
}
