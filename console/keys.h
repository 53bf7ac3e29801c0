// Keys as a terminal sends them: the byte sequences of xterm-compatible
// terminals decoded into the keys of the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/code_page.h"

enum class KeyId : std::uint8_t {
  Byte,  // a character or control code: `code` holds the byte (code page 437)
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  Function,  // F1 to F12: `code` holds the number
  BackTab,   // Shift+Tab
  Keypad5,   // the middle key of the keypad without Num Lock
  Alt,       // Alt with a character: `code` holds the character
  Unmapped,  // a character that the code page lacks
  Unknown,   // a sequence that means nothing here
};

enum KeyModifier : std::uint8_t { kShift = 1, kAlt = 2, kCtrl = 4 };

struct Key {
  KeyId id = KeyId::Unknown;
  std::uint8_t code = 0;
  std::uint8_t mods = 0;  // KeyModifier bits
  friend bool operator==(const Key&, const Key&) = default;
};

// Decodes the key at the start of `bytes`. Returns the number of bytes it
// takes, or 0 when the bytes are the start of a longer sequence and more may
// follow; when `complete` is true (nothing more came within the Esc delay) a
// key is always decoded from what there is, a lone Esc being the Esc key.
// `erase` is the terminal's erase character, decoded as Backspace (byte 8).
// Characters are read in `charset`; in UTF-8 a byte that starts or continues
// no character is taken as its ISO-8859-1 character.
std::size_t DecodeKey(const unsigned char* bytes, std::size_t length, bool complete, unsigned char erase,
                      Key& key, Charset charset = Charset::Utf8);

// True when `bytes` are the start of one character typed in `charset` (after
// an ESC: Alt with it) whose rest has not come: it is waited for however late
// it comes, and only a byte that cannot continue the character ends it.
bool AwaitsCharacterRest(const unsigned char* bytes, std::size_t length, Charset charset);
