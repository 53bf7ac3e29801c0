// The keys of the keyboard as the terminals that the program reads send them:
// xterm and VTE (with xterm's modifier numbers and in application cursor
// mode), rxvt, the Linux console, the keypad's SS3 forms, and characters in
// UTF-8. Each entry is the bytes one key press sends and the key the program
// must decode from them, written from the terminals' conventions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/keys.h"

namespace key_encodings {

// Unicode of the code page 437 characters 128 to 255.
inline constexpr char32_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Unicode of the glyphs that the code page shows for the codes 0 to 31 and 127.
inline constexpr char32_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
inline constexpr char32_t kDeleteGlyph = 0x2302;

inline std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The UTF-8 of the glyph of a code page character.
inline std::string GlyphOf(unsigned char code) {
  if (code >= 128) return Utf8(kUpperHalf[code - 128]);
  if (code == 127) return Utf8(kDeleteGlyph);
  if (code < 32) return Utf8(kControlGlyphs[code]);
  return std::string(1, static_cast<char>(code));
}

struct Encoding {
  std::string bytes;
  Key key;
  const char* dialect;
};

constexpr std::uint8_t kNoMods = 0;

inline Key Named(KeyId id, std::uint8_t mods = kNoMods) { return Key{id, 0, mods}; }
inline Key Fn(int number, std::uint8_t mods = kNoMods) {
  return Key{KeyId::Function, static_cast<std::uint8_t>(number), mods};
}
inline Key Char(unsigned char code) { return Key{KeyId::Byte, code, 0}; }
inline Key AltChar(unsigned char code) { return Key{KeyId::Alt, code, 0}; }

// The modifiers that xterm's parameter m = 1 + bits stands for (Meta as Alt).
inline std::uint8_t ModsOf(int parameter) {
  const int bits = parameter - 1;
  int mods = bits & 7;
  if ((bits & 8) != 0) mods |= kAlt;
  return static_cast<std::uint8_t>(mods);
}

// ESC and then the parts in turn. (Appending, rather than adding texts
// together, keeps GCC 12's false -Wrestrict warning away at -O3.)
template <class... Parts>
std::string Esc(const Parts&... parts) {
  std::string bytes = "\x1b";
  ((bytes += parts), ...);
  return bytes;
}

// Every key in every dialect, with the erase character `erase` (what the
// terminal's Backspace sends).
inline std::vector<Encoding> Catalogue(unsigned char erase) {
  std::vector<Encoding> all;
  const auto add = [&](std::string bytes, Key key, const char* dialect) {
    all.push_back(Encoding{std::move(bytes), key, dialect});
  };
  struct Letter {
    char letter;
    KeyId id;
  };
  const Letter cursorKeys[] = {{'A', KeyId::Up},     {'B', KeyId::Down}, {'C', KeyId::Right},
                               {'D', KeyId::Left},   {'H', KeyId::Home}, {'F', KeyId::End},
                               {'E', KeyId::Keypad5}};
  struct Tilde {
    int number;
    Key key;
  };
  const Tilde editingKeys[] = {{2, Named(KeyId::Insert)}, {3, Named(KeyId::Delete)},
                               {5, Named(KeyId::PageUp)}, {6, Named(KeyId::PageDown)},
                               {1, Named(KeyId::Home)},   {4, Named(KeyId::End)}};
  const Tilde functionKeys[] = {{15, Fn(5)}, {17, Fn(6)},  {18, Fn(7)},  {19, Fn(8)},
                                {20, Fn(9)}, {21, Fn(10)}, {23, Fn(11)}, {24, Fn(12)}};

  // xterm and VTE.
  for (const Letter& k : cursorKeys) {
    add(Esc("[", k.letter), Named(k.id), "xterm");
    if (k.id != KeyId::Keypad5) add(Esc("O", k.letter), Named(k.id), "xterm application");
    for (int m = 2; m <= 16; ++m) {
      add(Esc("[1;", std::to_string(m), k.letter), Named(k.id, ModsOf(m)), "xterm modifiers");
      add(Esc("O", std::to_string(m), k.letter), Named(k.id, ModsOf(m)), "old xterm SS3 modifiers");
    }
  }
  for (int f = 1; f <= 4; ++f) {
    const char letter = static_cast<char>('P' + f - 1);
    add(Esc("O", letter), Fn(f), "xterm");
    for (int m = 2; m <= 16; ++m) {
      add(Esc("[1;", std::to_string(m), letter), Fn(f, ModsOf(m)), "xterm modifiers");
      add(Esc("O1;", std::to_string(m), letter), Fn(f, ModsOf(m)), "VTE SS3 modifiers");
    }
  }
  for (const Tilde* group : {editingKeys, functionKeys}) {
    const std::size_t count = group == editingKeys ? std::size(editingKeys) : std::size(functionKeys);
    for (std::size_t i = 0; i < count; ++i) {
      const Tilde& k = group[i];
      add(Esc("[", std::to_string(k.number), "~"), k.key, "xterm");
      for (int m = 2; m <= 16; ++m) {
        Key key = k.key;
        key.mods = ModsOf(m);
        add(Esc("[", std::to_string(k.number), ";", std::to_string(m), "~"), key, "xterm modifiers");
      }
    }
  }
  add(Esc("[Z"), Named(KeyId::BackTab), "xterm");

  // rxvt: Home and End as 7 and 8, function keys from 11, the modifiers as
  // the last byte, Shift and Ctrl with the cursor keys as letters, and Alt as
  // an ESC before the key's own sequence.
  add(Esc("[7~"), Named(KeyId::Home), "rxvt");
  add(Esc("[8~"), Named(KeyId::End), "rxvt");
  const Tilde rxvtKeys[] = {{2, Named(KeyId::Insert)},
                            {3, Named(KeyId::Delete)},
                            {5, Named(KeyId::PageUp)},
                            {6, Named(KeyId::PageDown)},
                            {7, Named(KeyId::Home)},
                            {8, Named(KeyId::End)},
                            {11, Fn(1)},
                            {12, Fn(2)},
                            {13, Fn(3)},
                            {14, Fn(4)},
                            {15, Fn(5)},
                            {17, Fn(6)},
                            {18, Fn(7)},
                            {19, Fn(8)},
                            {20, Fn(9)},
                            {21, Fn(10)},
                            {23, Fn(11)},
                            {24, Fn(12)}};
  for (const Tilde& k : rxvtKeys) {
    const std::string number = std::to_string(k.number);
    add(Esc("[", number, "~"), k.key, "rxvt");
    Key key = k.key;
    key.mods = kCtrl;
    add(Esc("[", number, "^"), key, "rxvt");
    key.mods = kCtrl | kShift;
    add(Esc("[", number, "@"), key, "rxvt");
    if (k.number < 11) {  // rxvt's Shift with a function key is the F13-F20 form below
      key.mods = kShift;
      add(Esc("[", number, "$"), key, "rxvt");
    }
    key.mods = kAlt;
    add(Esc(Esc("[" + number + "~")), key, "rxvt");
  }
  const int shiftedFunctions[] = {25, 26, 28, 29, 31, 32, 33, 34};  // Shift+F3 to Shift+F10
  for (int i = 0; i < 8; ++i) {
    add(Esc("[", std::to_string(shiftedFunctions[i]), "~"), Fn(i + 3, kShift), "rxvt and the Linux console");
  }
  const Letter arrows[] = {{'a', KeyId::Up}, {'b', KeyId::Down}, {'c', KeyId::Right}, {'d', KeyId::Left}};
  for (const Letter& k : arrows) {
    add(Esc("[", k.letter), Named(k.id, kShift), "rxvt");
    add(Esc("O", k.letter), Named(k.id, kCtrl), "rxvt");
  }
  for (const Letter& k : cursorKeys) {
    add(Esc(Esc(std::string("[") + k.letter)), Named(k.id, kAlt), "rxvt");
    if (k.id != KeyId::Keypad5) add(Esc(Esc(std::string("O") + k.letter)), Named(k.id, kAlt), "rxvt");
  }

  // The Linux console.
  for (int f = 1; f <= 5; ++f) add(Esc("[[", static_cast<char>('A' + f - 1)), Fn(f), "Linux");
  add(Esc("[G"), Named(KeyId::Keypad5), "Linux");

  // The keypad in application mode.
  add(Esc("OM"), Char(13), "SS3 keypad");
  const char keypad[] = {'X', '=', 'j', '*', 'k', '+', 'l', ',', 'm', '-', 'n', '.', 'o', '/'};
  for (std::size_t i = 0; i < sizeof keypad; i += 2) {
    add(Esc("O", keypad[i]), Char(static_cast<unsigned char>(keypad[i + 1])), "SS3 keypad");
  }
  for (int d = 0; d < 10; ++d) {
    add(Esc("O", static_cast<char>('p' + d)), Char(static_cast<unsigned char>('0' + d)), "SS3 keypad");
  }

  // Characters: ASCII as it is, Ctrl with a letter as its control code, the
  // erase character as Backspace; the code page's other characters in UTF-8;
  // characters that the code page lacks; Alt as an ESC before the character.
  for (int c = 0; c < 128; ++c) {
    if (c == 27) continue;
    const auto code = static_cast<unsigned char>(c);
    const Key key = code == erase ? Char(8) : Char(code);
    add(std::string(1, static_cast<char>(c)), key, "ASCII");
    if (c == '[' || c == 'O') continue;  // these two need the Esc delay; see below
    add(Esc(std::string(1, static_cast<char>(c))), Key{KeyId::Alt, key.code, 0}, "Alt");
  }
  add("\x1b", Char(27), "Esc");
  add(Esc("\x1b"), AltChar(27), "Alt");
  add(Esc("["), AltChar('['), "Alt");
  add(Esc("O"), AltChar('O'), "Alt");
  for (int c = 128; c < 256; ++c) {
    const auto code = static_cast<unsigned char>(c);
    add(GlyphOf(code), Char(code), "UTF-8");
    add(Esc(GlyphOf(code)), AltChar(code), "Alt with UTF-8");
  }
  for (char32_t c : {U'\u20AC', U'\u4E2D', U'\U0001F600', U'\u0100', U'\u07FF', U'\uFFFD'}) {
    add(Utf8(c), Named(KeyId::Unmapped), "UTF-8 outside the code page");
  }
  return all;
}

}  // namespace key_encodings
