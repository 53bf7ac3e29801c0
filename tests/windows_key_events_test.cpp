// The Windows console's key events: each key of the editor's table, as the
// console reports it, gives the key that the decoder gives for the bytes an
// xterm sends for the same key; and every key the translation gives reaches
// the key reader whole, through the bytes it is handed on as.
#include "console/windows_key_events.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "console/key_encoding.h"
#include "console/keys.h"

using namespace std::string_view_literals;

static void PrintTo(const Key& key, std::ostream* out) {
  *out << "Key{id " << static_cast<int>(key.id) << ", code " << static_cast<int>(key.code) << ", mods "
       << static_cast<int>(key.mods) << "}";
}

namespace {

namespace wk = windows_keys;

constexpr std::uint32_t kCtrlState = wk::kLeftCtrl;
constexpr std::uint32_t kAltState = wk::kLeftAlt;
constexpr std::uint32_t kShiftState = wk::kShiftPressed;
constexpr std::uint32_t kEnhanced = wk::kEnhancedKey;
constexpr unsigned char kXtermErase = 127;  // what xterm's Backspace sends

constexpr Key K(KeyId id, std::uint8_t mods = 0) { return Key{id, 0, mods}; }
constexpr Key F(std::uint8_t number, std::uint8_t mods = 0) { return Key{KeyId::Function, number, mods}; }
constexpr Key B(unsigned char code) { return Key{KeyId::Byte, code, 0}; }
constexpr Key Alt(unsigned char code) { return Key{KeyId::Alt, code, 0}; }

ConsoleKeyEvent Event(std::uint16_t virtualKey, char16_t character, std::uint32_t state = 0) {
  return ConsoleKeyEvent{true, virtualKey, character, state};
}

Key Decoded(std::string_view bytes, unsigned char erase) {
  Key key;
  const std::size_t taken =
      DecodeKey(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true, erase, key);
  EXPECT_EQ(taken, bytes.size()) << "the bytes are more than one key";
  return key;
}

struct Row {
  const char* name;
  ConsoleKeyEvent event;
  std::string_view xtermBytes;  // what an xterm sends for the same key
  Key key;
};

// Every row of the README's key table, its Ctrl forms and the keys that beep
// or do nothing, as a US keyboard on the Windows console reports them.
const Row kTable[] = {
    {"Enter", Event(wk::kReturn, 13), "\r"sv, B(13)},
    {"Ctrl+M", Event('M', 13, kCtrlState), "\r"sv, B(13)},
    {"Backspace", Event(wk::kBack, 8), "\x7f"sv, B(8)},
    {"Ctrl+H", Event('H', 8, kCtrlState), "\x08"sv, B(8)},
    {"Del", Event(wk::kDelete, 0, kEnhanced), "\x1b[3~"sv, K(KeyId::Delete)},
    {"Del on the keypad", Event(wk::kDelete, 0), "\x1b[3~"sv, K(KeyId::Delete)},
    {"Left", Event(wk::kLeft, 0, kEnhanced), "\x1b[D"sv, K(KeyId::Left)},
    {"Right", Event(wk::kRight, 0, kEnhanced), "\x1b[C"sv, K(KeyId::Right)},
    {"Ctrl+]", Event(0xDD, 0x1D, kCtrlState), "\x1d"sv, B(29)},
    {"Ctrl+\\", Event(0xDC, 0x1C, kCtrlState), "\x1c"sv, B(28)},
    {"Home", Event(wk::kHome, 0, kEnhanced), "\x1b[H"sv, K(KeyId::Home)},
    {"End", Event(wk::kEnd, 0, kEnhanced), "\x1b[F"sv, K(KeyId::End)},
    {"Ctrl+K", Event('K', 11, kCtrlState), "\x0b"sv, B(11)},
    {"Ctrl+N", Event('N', 14, kCtrlState), "\x0e"sv, B(14)},
    {"Ctrl+Left", Event(wk::kLeft, 0, kCtrlState | kEnhanced), "\x1b[1;5D"sv, K(KeyId::Left, kCtrl)},
    {"Ctrl+Right", Event(wk::kRight, 0, wk::kRightCtrl | kEnhanced), "\x1b[1;5C"sv, K(KeyId::Right, kCtrl)},
    {"Ctrl+B", Event('B', 2, kCtrlState), "\x02"sv, B(2)},
    {"Ctrl+F", Event('F', 6, kCtrlState), "\x06"sv, B(6)},
    {"Ctrl+End", Event(wk::kEnd, 0, kCtrlState | kEnhanced), "\x1b[1;5F"sv, K(KeyId::End, kCtrl)},
    {"Ctrl+E", Event('E', 5, kCtrlState), "\x05"sv, B(5)},
    {"Esc", Event(wk::kEscape, 27), "\x1b"sv, B(27)},
    {"Esc with no character (wine)", Event(wk::kEscape, 0), "\x1b"sv, B(27)},
    {"Ctrl+U", Event('U', 21, kCtrlState), "\x15"sv, B(21)},
    {"Ins", Event(wk::kInsert, 0, kEnhanced), "\x1b[2~"sv, K(KeyId::Insert)},
    {"Ctrl+R", Event('R', 18, kCtrlState), "\x12"sv, B(18)},
    {"Tab", Event(wk::kTab, 9), "\t"sv, B(9)},
    {"Ctrl+I", Event('I', 9, kCtrlState), "\t"sv, B(9)},
    {"Ctrl+T", Event('T', 20, kCtrlState), "\x14"sv, B(20)},
    {"Ctrl+C", Event('C', 3, kCtrlState), "\x03"sv, B(3)},
    {"Ctrl+Break", Event(wk::kCancel, 3, kCtrlState | kEnhanced), "\x03"sv, B(3)},
    // The keys that beep.
    {"Up", Event(wk::kUp, 0, kEnhanced), "\x1b[A"sv, K(KeyId::Up)},
    {"Down", Event(wk::kDown, 0, kEnhanced), "\x1b[B"sv, K(KeyId::Down)},
    {"PgUp", Event(wk::kPrior, 0, kEnhanced), "\x1b[5~"sv, K(KeyId::PageUp)},
    {"PgDn", Event(wk::kNext, 0, kEnhanced), "\x1b[6~"sv, K(KeyId::PageDown)},
    {"Shift+Tab", Event(wk::kTab, 9, kShiftState), "\x1b[Z"sv, K(KeyId::BackTab)},
    {"Alt+A", Event('A', 'a', kAltState),
     "\x1b"
     "a"sv,
     Alt('a')},
    {"Alt+Shift+A", Event('A', 'A', kAltState | kShiftState),
     "\x1b"
     "A"sv,
     Alt('A')},
    {"Alt+A with no character", Event('A', 0, kAltState),
     "\x1b"
     "a"sv,
     Alt('a')},
    {"Alt+1", Event('1', '1', kAltState),
     "\x1b"
     "1"sv,
     Alt('1')},
    {"Alt+0 with no character", Event('0', 0, wk::kRightAlt),
     "\x1b"
     "0"sv,
     Alt('0')},
    {"Alt+-", Event(0xBD, '-', kAltState), "\x1b-"sv, Alt('-')},
    {"Shift+F5", Event(wk::kF1 + 4, 0, kShiftState), "\x1b[15;2~"sv, F(5, kShift)},
    {"Ctrl+F1", Event(wk::kF1, 0, kCtrlState), "\x1b[1;5P"sv, F(1, kCtrl)},
    {"Alt+F12", Event(wk::kF12, 0, kAltState), "\x1b[24;3~"sv, F(12, kAlt)},
    {"Ctrl+Shift+F3", Event(wk::kF1 + 2, 0, kCtrlState | kShiftState), "\x1b[13;6~"sv, F(3, kCtrl | kShift)},
    {"Ctrl+G", Event('G', 7, kCtrlState), "\x07"sv, B(7)},
    {"Ctrl+L", Event('L', 12, kCtrlState), "\x0c"sv, B(12)},
    {"Ctrl+2", Event('2', 0, kCtrlState), "\0"sv, B(0)},
    {"Ctrl+6", Event('6', 0, kCtrlState), "\x1e"sv, B(30)},
    {"Ctrl+Home", Event(wk::kHome, 0, kCtrlState | kEnhanced), "\x1b[1;5H"sv, K(KeyId::Home, kCtrl)},
    {"Ctrl+PgDn", Event(wk::kNext, 0, kCtrlState | kEnhanced), "\x1b[6;5~"sv, K(KeyId::PageDown, kCtrl)},
    {"Alt+Up", Event(wk::kUp, 0, kAltState | kEnhanced), "\x1b[1;3A"sv, K(KeyId::Up, kAlt)},
    // The keys that do nothing.
    {"keypad 5", Event(wk::kClear, 0), "\x1b[E"sv, K(KeyId::Keypad5)},
    {"Ctrl+Enter", Event(wk::kReturn, 10, kCtrlState), "\n"sv, B(10)},
    {"Ctrl+Backspace", Event(wk::kBack, 127, kCtrlState), "\x08"sv, B(127)},
    // Characters, those of the code page among them.
    {"a", Event('A', 'a'), "a"sv, B('a')},
    {"Shift+A", Event('A', 'A', kShiftState), "A"sv, B('A')},
    {"blank", Event(' ', ' '), " "sv, B(' ')},
    {"1", Event('1', '1'), "1"sv, B('1')},
    {"keypad 7 with Num Lock", Event(wk::kNumpad0 + 7, '7', wk::kNumLock), "7"sv, B('7')},
    {"keypad point", Event(0x6E, '.', wk::kNumLock), "."sv, B('.')},
    {"e acute", Event(0xBA, u'\u00E9'), "\xC3\xA9"sv, B(130)},
    {"a grave", Event(0xDE, u'\u00E0'), "\xC3\xA0"sv, B(133)},
    {"AltGr+[ on an Italian keyboard", Event(0xBA, '[', wk::kRightAlt | kCtrlState), "["sv, B('[')},
    {"euro sign, which the code page lacks", Event('E', u'\u20AC', wk::kRightAlt | kCtrlState),
     "\xE2\x82\xAC"sv, K(KeyId::Unmapped)},
};

TEST(WindowsKeyEvents, EveryKeyOfTheTableAsTheTerminalDecoderGivesIt) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(row.name);
    Key key;
    ASSERT_TRUE(TranslateKeyEvent(row.event, key));
    EXPECT_EQ(key, row.key);
    // Ctrl+Backspace is the one key that an xterm sends otherwise (as
    // Ctrl+H); the console gives the code 127 that the editor types.
    if (row.key != B(127)) {
      EXPECT_EQ(Decoded(row.xtermBytes, kXtermErase), key);
    }
  }
}

TEST(WindowsKeyEvents, AllFunctionKeysWithEveryModifier) {
  for (std::uint8_t number = 1; number <= 12; ++number) {
    for (std::uint8_t mods = 0; mods < 8; ++mods) {
      std::uint32_t state = 0;
      if (mods & kShift) state |= kShiftState;
      if (mods & kAlt) state |= kAltState;
      if (mods & kCtrl) state |= kCtrlState;
      Key key;
      ASSERT_TRUE(TranslateKeyEvent(Event(static_cast<std::uint16_t>(wk::kF1 + number - 1), 0, state), key));
      EXPECT_EQ(key, F(number, mods)) << "F" << int{number} << " mods " << int{mods};
    }
  }
}

TEST(WindowsKeyEvents, EventsThatAreNoKey) {
  const struct {
    const char* name;
    ConsoleKeyEvent event;
  } cases[] = {
      {"a released", ConsoleKeyEvent{false, 'A', 'a', 0}},
      {"Shift alone", Event(wk::kShiftKey, 0, kShiftState)},
      {"Ctrl alone", Event(wk::kControlKey, 0, kCtrlState)},
      {"Alt alone", Event(wk::kAltKey, 0, kAltState)},
      {"Alt released with no character", ConsoleKeyEvent{false, wk::kAltKey, 0, 0}},
      {"Caps Lock", Event(0x14, 0)},
      {"the first half of a surrogate pair", Event(0, 0xD83D)},
      {"Ctrl+3, which gives no character", Event('3', 0, kCtrlState)},
      {"Alt with a keypad digit, while a character is composed", Event(wk::kNumpad0 + 1, 0, kAltState)},
      {"F13", Event(wk::kF12 + 1, 0)},
  };
  for (const auto& c : cases) {
    Key key;
    EXPECT_FALSE(TranslateKeyEvent(c.event, key)) << c.name;
  }
}

TEST(WindowsKeyEvents, CharactersThatComeOtherwise) {
  Key key;
  // Alt and keypad digits: the character comes as Alt is released.
  ASSERT_TRUE(TranslateKeyEvent(ConsoleKeyEvent{false, wk::kAltKey, u'\u00E7', 0}, key));
  EXPECT_EQ(key, B(135));
  // The second half of a surrogate pair: a character no code page holds.
  ASSERT_TRUE(TranslateKeyEvent(Event(0, 0xDE00), key));
  EXPECT_EQ(key, K(KeyId::Unmapped));
  // Alt with a character of the code page.
  ASSERT_TRUE(TranslateKeyEvent(Event(0xBA, u'\u00E8', kAltState), key));
  EXPECT_EQ(key, Alt(138));
}

// Every key that the console can give, handed on as bytes, is decoded back
// into the same key from exactly those bytes, with no erase character.
TEST(KeyEncoding, EveryKeyIsDecodedBackFromItsBytes) {
  std::vector<Key> keys;
  for (int code = 0; code < 256; ++code) {
    keys.push_back(B(static_cast<unsigned char>(code)));
    keys.push_back(Alt(static_cast<unsigned char>(code)));
  }
  const KeyId named[] = {KeyId::Up,     KeyId::Down,     KeyId::Left,    KeyId::Right,
                         KeyId::Home,   KeyId::End,      KeyId::Insert,  KeyId::Delete,
                         KeyId::PageUp, KeyId::PageDown, KeyId::BackTab, KeyId::Keypad5};
  for (std::uint8_t mods = 0; mods < 8; ++mods) {
    for (KeyId id : named) keys.push_back(K(id, mods));
    for (std::uint8_t number = 1; number <= 12; ++number) keys.push_back(F(number, mods));
  }
  keys.push_back(K(KeyId::Unmapped));
  for (const Key& key : keys) {
    SCOPED_TRACE(testing::PrintToString(key));
    const std::string bytes = EncodeKey(key);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Decoded(bytes, 0), key);
  }
  EXPECT_EQ(EncodeKey(K(KeyId::Unknown)), "");
}

}  // namespace
