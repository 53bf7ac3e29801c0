// The checks of the key-event, terminal-answer and character-set targets:
// the Windows console's key events and the bytes the keys are written back
// as, the terminal's answers to the program's question amid keys and
// garbage, and the characters read and written in each character set. Each
// check returns an empty text when the input passes, or says what went wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_reader.h"
#include "console/code_page.h"
#include "console/key_encoding.h"
#include "console/keys.h"
#include "console/terminal_answers.h"
#include "console/windows_key_events.h"
#include "fuzz/key_encodings.h"

namespace more_checks {

inline std::string HexOf(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

inline std::string Describe(const Key& key) {
  return "key " + std::to_string(static_cast<int>(key.id)) + " code " + std::to_string(key.code) + " mods " +
         std::to_string(key.mods);
}

// The code page byte of a character, from the test's own table of the code
// page: ASCII as itself, the upper half by its glyphs; -1 for the rest.
inline int CodePageOf(char32_t c) {
  if (c >= 32 && c < 127) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i) {
    if (key_encodings::kUpperHalf[i] == c) return 128 + i;
  }
  return -1;
}

inline Key CharacterOf(char32_t c) {
  const int code = CodePageOf(c);
  return code < 0 ? Key{KeyId::Unmapped, 0, 0} : Key{KeyId::Byte, static_cast<std::uint8_t>(code), 0};
}

// ---------------------------------------------------------------------------
// The key encoder and the Windows console's key events

// Every key, encoded, decodes back to itself from exactly its bytes.
inline std::string RoundTrip(const Key& key) {
  const std::string bytes = EncodeKey(key);
  if (bytes.empty()) return "no bytes for " + Describe(key);
  Key back;
  const std::size_t used =
      DecodeKey(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true, 0, back);
  if (used != bytes.size() || !(back == key))
    return Describe(key) + " encoded as " + HexOf(bytes) + " decodes as " + Describe(back) + " from " +
           std::to_string(used) + " bytes";
  return {};
}

// The keys a keyboard has: the named keys and F1 to F12 with any
// modifiers, Shift+Tab with Alt and Ctrl, every byte alone and with Alt,
// and a character the code page lacks.
inline const std::vector<Key>& EveryKey() {
  static const std::vector<Key> keys = [] {
    std::vector<Key> all;
    for (std::uint8_t mods = 0; mods < 8; ++mods) {
      for (KeyId id : {KeyId::Up, KeyId::Down, KeyId::Left, KeyId::Right, KeyId::Home, KeyId::End,
                       KeyId::Insert, KeyId::Delete, KeyId::PageUp, KeyId::PageDown, KeyId::Keypad5})
        all.push_back(Key{id, 0, mods});
      for (std::uint8_t f = 1; f <= 12; ++f) all.push_back(Key{KeyId::Function, f, mods});
      if ((mods & kShift) == 0) all.push_back(Key{KeyId::BackTab, 0, mods});
    }
    for (int code = 0; code < 256; ++code) {
      all.push_back(Key{KeyId::Byte, static_cast<std::uint8_t>(code), 0});
      // Alt with a control code other than Esc, Tab, Enter and Backspace is
      // sent as that code after ESC, which terminals give for few of them.
      if (code >= 32) all.push_back(Key{KeyId::Alt, static_cast<std::uint8_t>(code), 0});
    }
    all.push_back(Key{KeyId::Unmapped, 0, 0});
    return all;
  }();
  return keys;
}

// The modifiers of a control-key state: Shift, either Alt, either Ctrl.
inline std::uint8_t ModifiersOf(std::uint32_t state) {
  std::uint8_t mods = 0;
  if ((state & 0x10) != 0) mods |= kShift;
  if ((state & 0x03) != 0) mods |= kAlt;
  if ((state & 0x0C) != 0) mods |= kCtrl;
  return mods;
}

// The keys that the virtual-key code alone names, as Windows numbers them.
inline bool NamedByVirtualKey(std::uint16_t vk, Key& key, std::uint32_t state) {
  static const struct {
    std::uint16_t vk;
    KeyId id;
  } kNamed[] = {{0x21, KeyId::PageUp}, {0x22, KeyId::PageDown}, {0x23, KeyId::End},    {0x24, KeyId::Home},
                {0x25, KeyId::Left},   {0x26, KeyId::Up},       {0x27, KeyId::Right},  {0x28, KeyId::Down},
                {0x2D, KeyId::Insert}, {0x2E, KeyId::Delete},   {0x0C, KeyId::Keypad5}};
  for (const auto& named : kNamed) {
    if (named.vk == vk) {
      key = Key{named.id, 0, ModifiersOf(state)};
      return true;
    }
  }
  if (vk >= 0x70 && vk <= 0x7B) {
    key = Key{KeyId::Function, static_cast<std::uint8_t>(vk - 0x6F), ModifiersOf(state)};
    return true;
  }
  return false;
}

// Events of five bytes each: flags (bit 0 a key released), the virtual-key
// code, the UTF-16 character (low byte first) and the control-key state
// (bit 7 standing for the enhanced-key flag). The named keys, F-keys and
// modifier keys are checked against the Windows definitions; a released key
// types nothing unless it is Alt with the character that Alt and keypad
// digits composed; a character typed with neither Alt nor Ctrl is its code
// page byte; and every key given, written back as a terminal's bytes,
// decodes to itself. With no input, every key goes through the encoder.
inline std::string CheckKeyEvents(std::string_view bytes) {
  if (bytes.empty()) {
    for (const Key& key : EveryKey()) {
      if (std::string failure = RoundTrip(key); !failure.empty()) return failure;
    }
    return {};
  }
  for (std::size_t i = 0; i + 5 <= bytes.size(); i += 5) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    ConsoleKeyEvent event;
    event.keyDown = (byte(0) & 1) == 0;
    event.virtualKey = byte(1);
    event.character = static_cast<char16_t>(byte(2) | byte(3) << 8);
    event.controlState = (byte(4) & 0x7F) | ((byte(4) & 0x80) != 0 ? 0x100u : 0u);
    const std::uint32_t state = event.controlState;
    const std::string at = " (event " + HexOf(bytes.substr(i, 5)) + ")";
    Key key;
    const bool gives = TranslateKeyEvent(event, key);
    if (!event.keyDown) {
      const bool composed = event.virtualKey == 0x12 && event.character != 0;
      if (gives != composed)
        return std::string(gives ? "a released key typed " : "Alt+keypad typed nothing") + at;
      if (composed && event.character < 0xD800 && event.character >= 32 && event.character != 127 &&
          !(key == CharacterOf(event.character)))
        return "Alt+keypad typed " + Describe(key) + at;
    } else if (event.virtualKey == 0x10 || event.virtualKey == 0x11 || event.virtualKey == 0x12) {
      if (gives) return "a modifier key alone typed " + Describe(key) + at;
    } else if (Key named; NamedByVirtualKey(event.virtualKey, named, state)) {
      if (!gives || !(key == named)) return "typed " + Describe(key) + ", expected " + Describe(named) + at;
    } else if (event.virtualKey == 0x03) {
      if (!gives || !(key == Key{KeyId::Byte, 3, 0})) return "Ctrl+Break is not Ctrl+C" + at;
    } else if (event.virtualKey == 0x09 && (state & 0x10) != 0) {
      const Key want{KeyId::BackTab, 0, static_cast<std::uint8_t>(ModifiersOf(state) & ~kShift)};
      if (!gives || !(key == want)) return "Shift+Tab typed " + Describe(key) + at;
    } else if ((state & 0x0F) == 0 && event.character >= 32 && event.character != 127 &&
               (event.character < 0xD800 || event.character > 0xDFFF)) {
      if (!gives || !(key == CharacterOf(event.character)))
        return "the character typed " + Describe(key) + ", expected " +
               Describe(CharacterOf(event.character)) + at;
    }
    if (gives && key.id != KeyId::Unknown) {
      if (std::string failure = RoundTrip(key); !failure.empty()) return failure + at;
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The terminal's answers

// The pieces of the terminal target's input: a whole answer to the cursor
// shape with the number the input gives, a device-attributes answer of the
// length it gives, either cut short, a garbage byte, or a key of any
// terminal. After each piece the answers at the front are taken as the key
// reader takes them.
struct AnswerPiece {
  std::string bytes;
  enum Kind { Shape, Attributes, Cut, Other } kind;
  int shape = -1;  // the shape a whole shape answer tells, when it tells one
};

// A device-attributes answer of `length` bytes (at least 4): ESC [ ? then
// numbers and separators, then c.
inline std::string AttributesAnswer(std::size_t length, unsigned seed) {
  std::string answer = "\x1b[?";
  while (answer.size() + 1 < length) {
    seed = seed * 1103515245u + 12345u;
    answer += (seed >> 16) % 4 == 0 && answer.back() != ';' ? ';' : static_cast<char>('0' + (seed >> 8) % 10);
  }
  return answer + "c";
}

// The bytes as pieces: 0 a shape answer (flag and number from the next two
// bytes), 1 a device-attributes answer (its length from the next byte, up
// to 48, the longest a terminal gives), 2 either cut to a length, 3 a byte
// as it is; a key of the catalogue otherwise. The question is asked first,
// so that answers are awaited; a whole shape answer with a number up to 6
// tells that shape, and is taken whole; a whole device-attributes answer is
// taken whole and ends the wait; what is no answer is left to the keys.
inline std::string CheckTerminalAnswers(std::string_view bytes) {
  ResetTerminalAnswers();
  (void)AskCursorShape();
  static const std::vector<key_encodings::Encoding> keys = key_encodings::Catalogue(127);
  int told = -1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto next = [&]() -> unsigned {
      return i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0u;
    };
    const unsigned choice = static_cast<unsigned char>(bytes[i]) % 8;
    std::string piece;
    bool whole = false;
    bool attributes = false;
    int shape = -1;
    if (choice == 0) {
      const unsigned flag = next();
      const unsigned number = next() % 12;
      piece = std::string("\x1bP") + (flag % 2 == 0 ? '1' : '0') + "$r" + std::to_string(number) + " q\x1b\\";
      whole = true;
      shape = static_cast<int>(number);
    } else if (choice == 1) {
      piece = AttributesAnswer(4 + next() % 45, static_cast<unsigned>(i));
      whole = true;
      attributes = true;
    } else if (choice == 2) {
      const bool isShape = next() % 2 == 0;
      piece = isShape ? std::string("\x1bP1$r2 q\x1b\\") : AttributesAnswer(37, static_cast<unsigned>(i));
      // ESC [ alone is the start of many keys, not yet of an answer.
      const std::size_t least = isShape ? 2 : 3;
      piece.resize(least + next() % (piece.size() - least));
      attributes = !isShape;
    } else if (choice == 3) {
      piece = std::string(1, static_cast<char>(next()));
    } else {
      const unsigned high = next();
      piece = keys[(high << 8 | next()) % keys.size()].bytes;
    }
    const bool awaitedBefore = AnswersAwaited();
    const AnswerMatch match =
        TakeTerminalAnswer(reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
    const std::string at = " (piece " + HexOf(piece) + ")";
    if (whole && (awaitedBefore || attributes)) {
      if (match.scan != AnswerScan::Whole || match.length != piece.size())
        return "a whole answer of " + std::to_string(piece.size()) + " bytes taken as " +
               std::to_string(static_cast<int>(match.scan)) + " of " + std::to_string(match.length) + at;
      if (attributes && AnswersAwaited()) return "the device attributes did not end the wait" + at;
      if (!attributes && shape <= 6) told = shape;
    } else if (choice == 2 && (awaitedBefore || attributes)) {
      // ESC P alone is Alt+P as well: a string only if more follows at once.
      const AnswerScan cut = piece.size() == 2 ? AnswerScan::Introducer : AnswerScan::Partial;
      if (match.scan != cut) return "a cut answer not taken as the start of one" + at;
    } else if (match.scan == AnswerScan::Whole && match.length > piece.size()) {
      return "an answer longer than its bytes" + at;
    }
    if (ToldCursorShape() != told)
      return "the told shape is " + std::to_string(ToldCursorShape()) + ", expected " + std::to_string(told) +
             at;
  }
  ResetTerminalAnswers();
  return {};
}

// ---------------------------------------------------------------------------
// Character sets

// The code point of a byte of 128 or more in a one-byte set: ISO-8859-1 is
// the byte itself, ISO-8859-15 differs in eight places.
inline char32_t OneByteCharacter(unsigned char byte, Charset charset) {
  if (charset == Charset::Latin9) {
    switch (byte) {
      case 0xA4: return 0x20AC;
      case 0xA6: return 0x160;
      case 0xA8: return 0x161;
      case 0xB4: return 0x17D;
      case 0xB8: return 0x17E;
      case 0xBC: return 0x152;
      case 0xBD: return 0x153;
      case 0xBE: return 0x178;
      default: break;
    }
  }
  return byte;
}

// UTF-8 by its definition: the length that the first byte announces, each
// continuation byte 10xxxxxx, and the value in the range of that length
// (no overlong form), no surrogate, nothing past U+10FFFF. 0 when the bytes
// end before the character does; -1 when they hold none.
inline int Utf8Length(std::string_view bytes, std::size_t at, char32_t& c) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  int length = 0;
  char32_t least = 0;
  if (first >= 0xC0 && first < 0xE0) {
    length = 2;
    c = first & 0x1F;
    least = 0x80;
  } else if (first >= 0xE0 && first < 0xF0) {
    length = 3;
    c = first & 0x0F;
    least = 0x800;
  } else if (first >= 0xF0 && first < 0xF8) {
    length = 4;
    c = first & 0x07;
    least = 0x10000;
  } else {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if (at + static_cast<std::size_t>(k) >= bytes.size()) return 0;
    const auto follow = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    if ((follow & 0xC0) != 0x80) return -1;
    c = c << 6 | (follow & 0x3F);
    // A prefix that no value of the right range can complete is no
    // character, however it goes on.
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  return length;
}

// The byte of the one-byte set that shows a code page byte's glyph, '?'
// when the set lacks it.
inline char OneByteGlyph(unsigned char code, Charset charset) {
  char32_t glyph = code;
  if (code == 0)
    glyph = ' ';
  else if (code >= 128)
    glyph = key_encodings::kUpperHalf[code - 128];
  else if (code == 127)
    glyph = key_encodings::kDeleteGlyph;
  else if (code < 32)
    glyph = key_encodings::kControlGlyphs[code];
  if (glyph >= 0x20 && glyph <= 0x7E) return static_cast<char>(glyph);
  for (unsigned byte = 0xA0; byte <= 0xFF; ++byte) {
    if (OneByteCharacter(static_cast<unsigned char>(byte), charset) == glyph) return static_cast<char>(byte);
  }
  return '?';
}

// The bytes as a terminal's input in each character set: every byte of 128
// or more that starts a key is the character its set gives it (in UTF-8 a
// well-formed character, else the byte's ISO-8859-1 character); and the
// bytes as code page codes written in each set: each code is the bytes of its
// glyph there.
inline std::string CheckCharsets(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (Charset charset : {Charset::Utf8, Charset::Latin1, Charset::Latin9}) {
    const std::string set = " in charset " + std::to_string(static_cast<int>(charset));
    for (std::size_t at = 0; at < bytes.size();) {
      Key key;
      std::size_t used = DecodeKey(data + at, bytes.size() - at, true, 127, key, charset);
      if (used == 0 || used > bytes.size() - at)
        return "a decode took " + std::to_string(used) + " bytes" + set;
      if (data[at] >= 128) {
        Key want;
        std::size_t wantUsed = 1;
        char32_t c = 0;
        const int length = charset == Charset::Utf8 ? Utf8Length(bytes, at, c) : -1;
        if (length > 0) {
          want = CharacterOf(c);
          wantUsed = static_cast<std::size_t>(length);
        } else {
          want =
              CharacterOf(OneByteCharacter(data[at], charset == Charset::Utf8 ? Charset::Latin1 : charset));
        }
        if (length != 0 && (used != wantUsed || !(key == want)))
          return HexOf(bytes.substr(at, 4)) + " decoded as " + Describe(key) + " from " +
                 std::to_string(used) + " bytes, expected " + Describe(want) + " from " +
                 std::to_string(wantUsed) + set;
      }
      at += used;
    }
    std::string written;
    WriteGlyphs(bytes, charset, [&](std::string_view piece) { written += piece; });
    std::string want;
    for (unsigned char code : bytes) {
      if (charset == Charset::Utf8) {
        want += code == 0 ? std::string(" ") : key_encodings::GlyphOf(code);
      } else {
        want += OneByteGlyph(code, charset);
      }
    }
    if (written != want) return "the glyphs written as " + HexOf(written) + ", expected " + HexOf(want) + set;
  }
  return {};
}

// ---------------------------------------------------------------------------
// The cells of a batch line

// A csv line read one character at a time: outside quotes a comma ends the
// cell; a quote that opens a cell (blanks and tabs before it aside) quotes up
// to the next lone quote, two quotes inside standing for one; what follows
// the closing quote up to the comma is the cell's too, as it is. No cells
// when a quote is left open.
inline bool ModelCells(std::string_view line, std::vector<std::string>& cells) {
  cells.assign(1, std::string());
  enum { Start, Plain, Quoted, QuoteInQuoted, AfterQuotes } state = Start;
  for (char c : line) {
    switch (state) {
      case Start:
        if (c == ' ' || c == '\t') continue;  // blanks before an opening quote
        if (c == '"') {
          state = Quoted;
          continue;
        }
        state = Plain;
        [[fallthrough]];
      case Plain:
      case AfterQuotes:
        if (c == ',') {
          cells.emplace_back();
          state = Start;
        } else {
          cells.back() += c;
        }
        continue;
      case Quoted:
        if (c == '"') {
          state = QuoteInQuoted;
        } else {
          cells.back() += c;
        }
        continue;
      case QuoteInQuoted:
        if (c == '"') {
          cells.back() += '"';
          state = Quoted;
          continue;
        }
        state = AfterQuotes;
        if (c == ',') {
          cells.emplace_back();
          state = Start;
        } else {
          cells.back() += c;
        }
        continue;
    }
  }
  return state != Quoted;
}

// The bytes as batch lines, split at line feeds: the cells of each line as
// the model makes them, each without the blanks and tabs around it.
inline std::string CheckBatchCells(std::string_view bytes) {
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> got;
    std::vector<std::string> want;
    const bool split = SplitCells(line, ',', got);
    const bool wantSplit = ModelCells(line, want);
    // Each cell is given without the blanks and tabs around it, those inside
    // its quotes included.
    for (std::string& cell : want) {
      std::size_t first = 0;
      std::size_t last = cell.size();
      while (first < last && (cell[first] == ' ' || cell[first] == '\t')) ++first;
      while (last > first && (cell[last - 1] == ' ' || cell[last - 1] == '\t')) --last;
      cell = cell.substr(first, last - first);
    }
    if (split != wantSplit) return "the line " + HexOf(line) + (split ? " split" : " refused");
    if (split && got != want) {
      std::string text = "the line " + HexOf(line) + " split into";
      for (const std::string& cell : got) text += " [" + HexOf(cell) + "]";
      text += ", expected";
      for (const std::string& cell : want) text += " [" + HexOf(cell) + "]";
      return text;
    }
  }
  return {};
}

}  // namespace more_checks
