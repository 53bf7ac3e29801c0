// The key events of the Windows console (ReadConsoleInputW) translated into
// the keys of the keyboard, the same keys that DecodeKey gives for the bytes
// an xterm-compatible terminal sends for the same key press. Pure: it needs
// no Windows header, so that it is tested on every platform.
#pragma once

#include <cstdint>

#include "console/keys.h"

// The virtual-key codes and control-key states used here, as Windows
// defines them (the Windows build checks them against its header).
namespace windows_keys {

inline constexpr std::uint16_t kCancel = 0x03;  // Ctrl+Break
inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kClear = 0x0C;  // the keypad 5 without Num Lock
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kShiftKey = 0x10;
inline constexpr std::uint16_t kControlKey = 0x11;
inline constexpr std::uint16_t kAltKey = 0x12;  // VK_MENU
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kPrior = 0x21;  // PgUp
inline constexpr std::uint16_t kNext = 0x22;   // PgDn
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;
inline constexpr std::uint16_t kKey0 = 0x30;  // '0' to '9' and 'A' to 'Z' are their ASCII codes
inline constexpr std::uint16_t kKeyA = 0x41;
inline constexpr std::uint16_t kNumpad0 = 0x60;
inline constexpr std::uint16_t kF1 = 0x70;
inline constexpr std::uint16_t kF12 = 0x7B;

inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShiftPressed = 0x0010;
inline constexpr std::uint32_t kNumLock = 0x0020;
inline constexpr std::uint32_t kEnhancedKey = 0x0100;

}  // namespace windows_keys

// One KEY_EVENT_RECORD, as far as the translation reads it.
struct ConsoleKeyEvent {
  bool keyDown = true;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;  // UTF-16; 0 when the key gives none
  std::uint32_t controlState = 0;
};

// The key that the event gives; false when it gives none (a key released, a
// modifier alone, the first half of a surrogate pair, a key that no terminal
// sends).
bool TranslateKeyEvent(const ConsoleKeyEvent& event, Key& key);
