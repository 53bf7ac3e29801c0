#include "console/keys.h"

#include <array>

#include "console/code_page.h"
#include "console/utf8.h"

namespace {

constexpr unsigned char kEscape = 27;
constexpr unsigned kLargestNumber = 9999;  // numbers in a sequence stop growing here

using KeyTable = std::array<Key, 128>;

constexpr Key Plain(KeyId id, std::uint8_t mods = 0) { return Key{id, 0, mods}; }
constexpr Key FunctionKey(std::uint8_t number, std::uint8_t mods = 0) {
  return Key{KeyId::Function, number, mods};
}
constexpr Key Character(unsigned char code) { return Key{KeyId::Byte, code, 0}; }

// The letters that CSI and SS3 share: the cursor keys, Home, End, the keypad
// 5 and F1 to F4; then `modified` with the modifier that rxvt gives a, b, c, d.
constexpr KeyTable CursorAndPfKeys(std::uint8_t modified) {
  KeyTable table{};
  table.fill(Plain(KeyId::Unknown));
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
  table['a'] = Plain(KeyId::Up, modified);  // rxvt
  table['b'] = Plain(KeyId::Down, modified);
  table['c'] = Plain(KeyId::Right, modified);
  table['d'] = Plain(KeyId::Left, modified);
  return table;
}

// ESC [ letter, also ESC [ 1 ; m letter with xterm's modifiers.
constexpr KeyTable CsiLetterKeys() {
  KeyTable table = CursorAndPfKeys(kShift);
  table['G'] = Plain(KeyId::Keypad5);  // the Linux console
  table['Z'] = Plain(KeyId::BackTab);
  return table;
}

// ESC O letter, with an optional modifier number before the letter.
constexpr KeyTable Ss3Keys() {
  KeyTable table = CursorAndPfKeys(kCtrl);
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

Key CharacterKey(char32_t codePoint) {
  const int code = CodePageByte(codePoint);
  return code >= 0 ? Character(static_cast<unsigned char>(code)) : Plain(KeyId::Unmapped);
}

// A character typed on the terminal, from a byte of 128 or more. In UTF-8 a
// byte that starts or continues no character here is taken as its ISO-8859-1
// character, so that no typed key is lost.
std::size_t DecodeTypedCharacter(const unsigned char* bytes, std::size_t length, bool complete,
                                 Charset charset, Key& key) {
  if (charset == Charset::Utf8) {
    const Utf8Character character = DecodeUtf8(bytes, length);
    if (character.status == Utf8Status::Character) {
      key = CharacterKey(character.codePoint);
      return character.length;
    }
    if (character.status == Utf8Status::Incomplete && !complete) return 0;
  }
  key = CharacterKey(CharsetCodePoint(bytes[0], charset));
  return 1;
}

// The parameter bytes of a CSI or SS3 sequence from `bytes[i]` on: up to two
// numbers separated by ';' (the first two), the last number, and whether
// anything else came (private markers, colons), which makes no key.
struct Parameters {
  unsigned numbers[2] = {0, 0};
  unsigned last = 0;
  std::size_t separators = 0;
  bool plain = true;
  std::size_t end = 0;  // the first byte after them
};

Parameters ReadParameters(const unsigned char* bytes, std::size_t length, std::size_t i) {
  Parameters parameters;
  while (i < length && IsParameterByte(bytes[i])) {
    const unsigned char c = bytes[i];
    if (IsDigit(c)) {
      if (parameters.separators < 2) {
        parameters.numbers[parameters.separators] = AddDigit(parameters.numbers[parameters.separators], c);
      }
      parameters.last = AddDigit(parameters.last, c);
    } else if (c == ';') {
      ++parameters.separators;
      parameters.last = 0;
    } else {
      parameters.plain = false;
    }
    ++i;
  }
  parameters.end = i;
  return parameters;
}

// Where a CSI or SS3 sequence stops at `i` before its final byte: at the end
// of the bytes (more may come; once nothing can, what came is no key) or at a
// byte that no sequence holds. ESC and its introducer alone are Alt with the
// introducer. False when bytes[i] is the final byte.
bool StopsBeforeFinal(const unsigned char* bytes, std::size_t length, std::size_t i, bool complete, Key& key,
                      std::size_t& taken) {
  const bool introducerAlone = i == 2;
  if (i == length) {
    taken = complete ? length : 0;
  } else if (IsFinalByte(bytes[i])) {
    return false;
  } else {
    taken = i;
  }
  key = introducerAlone ? AltWith(bytes[1]) : Plain(KeyId::Unknown);
  return true;
}

// ESC [ ...: bytes[0] and bytes[1] are ESC and [.
std::size_t DecodeCsi(const unsigned char* bytes, std::size_t length, bool complete, Key& key) {
  if (length > 2 && bytes[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to ESC [ [ E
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
  const Parameters parameters = ReadParameters(bytes, length, 2);
  const unsigned* numbers = parameters.numbers;
  const std::size_t separators = parameters.separators;
  std::size_t i = parameters.end;
  bool plain = parameters.plain && separators <= 1;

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
    std::size_t stoppedAt = 0;
    if (StopsBeforeFinal(bytes, length, i, complete, key, stoppedAt)) return stoppedAt;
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
  // ESC O 1 ; 5 A: the modifier is the last number.
  const Parameters parameters = ReadParameters(bytes, length, 2);
  const unsigned modifier = parameters.last;
  const bool plain = parameters.plain;
  const std::size_t i = parameters.end;
  std::size_t stoppedAt = 0;
  if (StopsBeforeFinal(bytes, length, i, complete, key, stoppedAt)) return stoppedAt;
  const unsigned char finalByte = bytes[i];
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
                         Charset charset, Key& key) {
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
      const std::size_t taken = DecodeEscape(bytes + 1, length - 1, complete, erase, charset, inner);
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
  const std::size_t taken = DecodeTypedCharacter(bytes + 1, length - 1, complete, charset, inner);
  if (taken == 0) return 0;
  key = inner.id == KeyId::Byte ? AltWith(inner.code) : inner;
  return taken + 1;
}

}  // namespace

std::size_t DecodeKey(const unsigned char* bytes, std::size_t length, bool complete, unsigned char erase,
                      Key& key, Charset charset) {
  key = Key{};
  if (length == 0) return 0;
  const unsigned char first = bytes[0];
  if (first == kEscape) return DecodeEscape(bytes, length, complete, erase, charset, key);
  if (first < 0x80) {
    key = Character(ControlByte(first, erase));
    return 1;
  }
  return DecodeTypedCharacter(bytes, length, complete, charset, key);
}

bool AwaitsCharacterRest(const unsigned char* bytes, std::size_t length, Charset charset) {
  if (charset != Charset::Utf8 || length == 0) return false;
  const std::size_t start = bytes[0] == kEscape ? 1 : 0;
  if (start == length || bytes[start] < 0x80) return false;
  return DecodeUtf8(bytes + start, length - start).status == Utf8Status::Incomplete;
}
