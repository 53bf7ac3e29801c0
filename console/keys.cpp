#include "console/keys.h"

#include <array>

#include "console/code_page.h"

namespace {

constexpr unsigned char kEscape = 27;
constexpr unsigned kLargestNumber = 9999;  // numbers in a sequence stop growing here

using KeyTable = std::array<Key, 128>;

constexpr Key Plain(KeyId id, std::uint8_t mods = 0) { return Key{id, 0, mods}; }
constexpr Key FunctionKey(std::uint8_t number, std::uint8_t mods = 0) {
  return Key{KeyId::Function, number, mods};
}
constexpr Key Character(unsigned char code) { return Key{KeyId::Byte, code, 0}; }

// ESC [ letter, also ESC [ 1 ; m letter with xterm's modifiers.
constexpr KeyTable CsiLetterKeys() {
  KeyTable table{};
  table['A'] = Plain(KeyId::Up);
  table['B'] = Plain(KeyId::Down);
  table['C'] = Plain(KeyId::Right);
  table['D'] = Plain(KeyId::Left);
  table['E'] = Plain(KeyId::Keypad5);
  table['F'] = Plain(KeyId::End);
  table['G'] = Plain(KeyId::Keypad5);  // the Linux console
  table['H'] = Plain(KeyId::Home);
  table['P'] = FunctionKey(1);
  table['Q'] = FunctionKey(2);
  table['R'] = FunctionKey(3);
  table['S'] = FunctionKey(4);
  table['Z'] = Plain(KeyId::BackTab);
  table['a'] = Plain(KeyId::Up, kShift);  // rxvt
  table['b'] = Plain(KeyId::Down, kShift);
  table['c'] = Plain(KeyId::Right, kShift);
  table['d'] = Plain(KeyId::Left, kShift);
  return table;
}

// ESC O letter, with an optional modifier number before the letter.
constexpr KeyTable Ss3Keys() {
  KeyTable table{};
  table['A'] = Plain(KeyId::Up);
  table['B'] = Plain(KeyId::Down);
  table['C'] = Plain(KeyId::Right);
  table['D'] = Plain(KeyId::Left);
  table['E'] = Plain(KeyId::Keypad5);
  table['F'] = Plain(KeyId::End);
  table['H'] = Plain(KeyId::Home);
  table['P'] = FunctionKey(1);
  table['Q'] = FunctionKey(2);
  table['R'] = FunctionKey(3);
  table['S'] = FunctionKey(4);
  table['a'] = Plain(KeyId::Up, kCtrl);  // rxvt
  table['b'] = Plain(KeyId::Down, kCtrl);
  table['c'] = Plain(KeyId::Right, kCtrl);
  table['d'] = Plain(KeyId::Left, kCtrl);
  // The keypad in application mode types its characters.
  table['M'] = Character(13);
  table['X'] = Character('=');
  table['j'] = Character('*');
  table['k'] = Character('+');
  table['l'] = Character(',');
  table['m'] = Character('-');
  table['n'] = Character('.');
  table['o'] = Character('/');
  for (unsigned char digit = 0; digit < 10; ++digit) {
    table['p' + digit] = Character(static_cast<unsigned char>('0' + digit));
  }
  return table;
}

// ESC [ number ~ (and rxvt's ^ $ @ in place of ~).
constexpr std::array<Key, 35> TildeKeys() {
  std::array<Key, 35> table{};
  table[1] = Plain(KeyId::Home);
  table[2] = Plain(KeyId::Insert);
  table[3] = Plain(KeyId::Delete);
  table[4] = Plain(KeyId::End);
  table[5] = Plain(KeyId::PageUp);
  table[6] = Plain(KeyId::PageDown);
  table[7] = Plain(KeyId::Home);  // rxvt
  table[8] = Plain(KeyId::End);
  table[11] = FunctionKey(1);
  table[12] = FunctionKey(2);
  table[13] = FunctionKey(3);
  table[14] = FunctionKey(4);
  table[15] = FunctionKey(5);
  table[17] = FunctionKey(6);
  table[18] = FunctionKey(7);
  table[19] = FunctionKey(8);
  table[20] = FunctionKey(9);
  table[21] = FunctionKey(10);
  table[23] = FunctionKey(11);
  table[24] = FunctionKey(12);
  // rxvt and the Linux console send Shift+F3 to Shift+F10 as the keys F13 to
  // F20 of the old terminals (Shift+F1 and Shift+F2 come as F11 and F12).
  table[25] = FunctionKey(3, kShift);
  table[26] = FunctionKey(4, kShift);
  table[28] = FunctionKey(5, kShift);
  table[29] = FunctionKey(6, kShift);
  table[31] = FunctionKey(7, kShift);
  table[32] = FunctionKey(8, kShift);
  table[33] = FunctionKey(9, kShift);
  table[34] = FunctionKey(10, kShift);
  return table;
}

constexpr KeyTable kCsiLetterKeys = CsiLetterKeys();
constexpr KeyTable kSs3Keys = Ss3Keys();
constexpr std::array<Key, 35> kTildeKeys = TildeKeys();

bool IsParameterByte(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// xterm's modifier parameter: 1 plus the bits Shift 1, Alt 2, Ctrl 4, Meta 8
// (Meta counts as Alt).
std::uint8_t XtermModifiers(unsigned parameter) {
  if (parameter < 2) return 0;
  const unsigned bits = parameter - 1;
  unsigned mods = bits & (kShift | kAlt | kCtrl);
  if (bits & 8) mods |= kAlt;
  return static_cast<std::uint8_t>(mods);
}

unsigned AddDigit(unsigned number, unsigned char digit) {
  const unsigned grown = number * 10 + static_cast<unsigned>(digit - '0');
  return grown > kLargestNumber ? kLargestNumber : grown;
}

Key AltWith(unsigned char code) { return Key{KeyId::Alt, code, 0}; }

bool IsNamedKey(KeyId id) { return id >= KeyId::Up && id <= KeyId::Keypad5; }

// A character typed on a UTF-8 terminal.
std::size_t DecodeUtf8(const unsigned char* bytes, std::size_t length, bool complete, Key& key) {
  const unsigned char lead = bytes[0];
  std::size_t size = 0;
  std::uint32_t codePoint = 0;
  unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    key = Plain(KeyId::Unknown);
    return 1;
  }
  for (std::size_t i = 1; i < size; ++i) {
    if (i == length) {
      if (!complete) return 0;
      key = Plain(KeyId::Unknown);  // the rest of the character never came
      return i;
    }
    const unsigned char next = bytes[i];
    if (next < low || next > high) {
      key = Plain(KeyId::Unknown);
      return 1;
    }
    codePoint = (codePoint << 6) | (next & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  const int code = CodePageByte(static_cast<char32_t>(codePoint));
  key = code >= 0 ? Character(static_cast<unsigned char>(code)) : Plain(KeyId::Unmapped);
  return size;
}

// ESC [ ...: bytes[0] and bytes[1] are ESC and [.
std::size_t DecodeCsi(const unsigned char* bytes, std::size_t length, bool complete, Key& key) {
  if (length == 2) {
    if (!complete) return 0;
    key = AltWith('[');
    return 2;
  }
  if (bytes[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to ESC [ [ E
    if (length == 3) {
      if (!complete) return 0;
      key = Plain(KeyId::Unknown);
      return 3;
    }
    const unsigned char finalByte = bytes[3];
    if (finalByte >= 'A' && finalByte <= 'E') {
      key = FunctionKey(static_cast<std::uint8_t>(finalByte - 'A' + 1));
      return 4;
    }
    key = Plain(KeyId::Unknown);
    return IsFinalByte(finalByte) ? 4 : 3;
  }

  // Parameters: up to two numbers separated by ';' make a key; anything more
  // (private markers, colons, a third number) is read past and means nothing.
  std::size_t i = 2;
  unsigned numbers[2] = {0, 0};
  std::size_t separators = 0;
  bool plain = true;
  while (i < length && IsParameterByte(bytes[i])) {
    const unsigned char c = bytes[i];
    if (IsDigit(c)) {
      if (separators < 2) numbers[separators] = AddDigit(numbers[separators], c);
    } else if (c == ';') {
      ++separators;
    } else {
      plain = false;
    }
    ++i;
  }
  if (separators > 1) plain = false;

  unsigned char finalByte = 0;
  if (i < length && bytes[i] == '$' && plain && separators == 0 && i > 2) {
    finalByte = '$';  // rxvt's Shift form: ESC [ 3 $ and the like
  } else {
    bool intermediates = false;
    while (i < length && IsIntermediateByte(bytes[i])) {
      intermediates = true;
      ++i;
    }
    if (intermediates) plain = false;
    if (i == length) {
      if (!complete) return 0;
      key = Plain(KeyId::Unknown);
      return length;
    }
    if (!IsFinalByte(bytes[i])) {  // broken off by a byte that no sequence holds
      if (i == 2) {
        key = AltWith('[');
        return 2;
      }
      key = Plain(KeyId::Unknown);
      return i;
    }
    finalByte = bytes[i];
  }
  const std::size_t taken = i + 1;

  key = Plain(KeyId::Unknown);
  if (finalByte == 'M' && i == 2) {  // a mouse report in the old form: three raw bytes follow
    if (length < 6) {
      if (!complete) return 0;
      return length;
    }
    return 6;
  }
  if (!plain) return taken;

  switch (finalByte) {
    case '~':
    case '^':
    case '$':
    case '@': {
      if (finalByte != '~' && separators != 0) return taken;
      if (numbers[0] >= kTildeKeys.size()) return taken;
      key = kTildeKeys[numbers[0]];
      if (key.id == KeyId::Unknown) return taken;
      std::uint8_t mods = 0;
      if (finalByte == '~') mods = separators == 1 ? XtermModifiers(numbers[1]) : std::uint8_t{0};
      if (finalByte == '^') mods = kCtrl;
      if (finalByte == '$') mods = kShift;
      if (finalByte == '@') mods = kCtrl | kShift;
      key.mods = static_cast<std::uint8_t>(key.mods | mods);
      return taken;
    }
    default:
      // A letter key takes no number but 1, which comes before xterm's
      // modifier: ESC [ 1 ; 5 C. A report such as ESC [ 12 ; 40 R is no key.
      if (finalByte >= kCsiLetterKeys.size() || numbers[0] > 1) return taken;
      key = kCsiLetterKeys[finalByte];
      if (key.id != KeyId::Unknown && separators == 1) {
        key.mods = static_cast<std::uint8_t>(key.mods | XtermModifiers(numbers[1]));
      }
      return taken;
  }
}

// ESC O ...: bytes[0] and bytes[1] are ESC and O.
std::size_t DecodeSs3(const unsigned char* bytes, std::size_t length, bool complete, Key& key) {
  if (length == 2) {
    if (!complete) return 0;
    key = AltWith('O');
    return 2;
  }
  std::size_t i = 2;
  unsigned modifier = 0;
  bool plain = true;
  while (i < length && IsParameterByte(bytes[i])) {
    const unsigned char c = bytes[i];
    if (IsDigit(c)) {
      modifier = AddDigit(modifier, c);
    } else if (c == ';') {
      modifier = 0;  // ESC O 1 ; 5 A: the modifier is the last number
    } else {
      plain = false;
    }
    ++i;
  }
  if (i == length) {
    if (!complete) return 0;
    key = Plain(KeyId::Unknown);
    return length;
  }
  const unsigned char finalByte = bytes[i];
  if (!IsFinalByte(finalByte)) {
    if (i == 2) {  // Alt+O and then some other key
      key = AltWith('O');
      return 2;
    }
    key = Plain(KeyId::Unknown);
    return i;
  }
  key = plain ? kSs3Keys[finalByte] : Plain(KeyId::Unknown);
  if (key.id != KeyId::Byte && key.id != KeyId::Unknown) {
    key.mods = static_cast<std::uint8_t>(key.mods | XtermModifiers(modifier));
  }
  return i + 1;
}

unsigned char ControlByte(unsigned char c, unsigned char erase) {
  return (erase != 0 && c == erase) ? static_cast<unsigned char>(8) : c;
}

// Everything that starts with ESC: bytes[0] is ESC.
std::size_t DecodeEscape(const unsigned char* bytes, std::size_t length, bool complete, unsigned char erase,
                         Key& key) {
  if (length == 1) {
    if (!complete) return 0;
    key = Character(kEscape);  // the Esc key itself
    return 1;
  }
  const unsigned char next = bytes[1];
  if (next == '[') return DecodeCsi(bytes, length, complete, key);
  if (next == 'O') return DecodeSs3(bytes, length, complete, key);
  if (next == kEscape) {
    // rxvt sends Alt with a cursor or function key as ESC before the key's
    // own sequence; a double ESC alone is Alt+Esc.
    if (length == 2 && !complete) return 0;
    if (length > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
      Key inner;
      const std::size_t taken = DecodeEscape(bytes + 1, length - 1, complete, erase, inner);
      if (taken == 0) return 0;
      if (IsNamedKey(inner.id)) {
        key = inner;
        key.mods = static_cast<std::uint8_t>(key.mods | kAlt);
        return taken + 1;
      }
    }
    key = AltWith(kEscape);
    return 2;
  }
  if (next < 0x80) {
    key = AltWith(ControlByte(next, erase));
    return 2;
  }
  // Alt with a character of the code page.
  Key inner;
  const std::size_t taken = DecodeUtf8(bytes + 1, length - 1, complete, inner);
  if (taken == 0) return 0;
  if (inner.id == KeyId::Byte) {
    key = AltWith(inner.code);
    return taken + 1;
  }
  if (inner.id == KeyId::Unmapped) {
    key = inner;
    return taken + 1;
  }
  key = Character(kEscape);  // ESC and then a broken byte: the Esc key, the byte on its own
  return 1;
}

}  // namespace

std::size_t DecodeKey(const unsigned char* bytes, std::size_t length, bool complete, unsigned char erase,
                      Key& key) {
  key = Key{};
  if (length == 0) return 0;
  const unsigned char first = bytes[0];
  if (first == kEscape) return DecodeEscape(bytes, length, complete, erase, key);
  if (first < 0x80) {
    key = Character(ControlByte(first, erase));
    return 1;
  }
  return DecodeUtf8(bytes, length, complete, key);
}
