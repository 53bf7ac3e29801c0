#include "console/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/utf8.h"

namespace {

// The glyph of every byte, as a Unicode code point. Byte 0 shows as a blank
// like byte 32; 255 is the no-break space.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0 to 31: the pictures of the control codes
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 32 to 127: ASCII, and the house for 127
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 128 to 175: accented letters, currency, punctuation
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 176 to 223: shades, box drawing, blocks
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 224 to 255: Greek letters and mathematics
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

static_assert(kGlyphs[127] == U'⌂' && kGlyphs[128] == U'Ç' && kGlyphs[255] == U'\u00A0',
              "the table holds one glyph for every byte");

// The UTF-8 text of every glyph, encoded once when the program is built.
struct GlyphTexts {
  char text[256][4];
  unsigned char size[256];
};

constexpr GlyphTexts EncodeGlyphs() {
  GlyphTexts texts{};
  for (std::size_t i = 0; i < kGlyphs.size(); ++i) {
    texts.size[i] = static_cast<unsigned char>(EncodeUtf8(kGlyphs[i], texts.text[i]));
  }
  return texts;
}

constexpr GlyphTexts kGlyphTexts = EncodeGlyphs();

// ISO-8859-15 differs from ISO-8859-1 in eight places.
struct Latin9Place {
  unsigned char byte;
  char32_t codePoint;  // in ISO-8859-15; ISO-8859-1 has the byte's own
};
constexpr Latin9Place kLatin9Places[] = {
    {0xA4, U'€'}, {0xA6, U'Š'}, {0xA8, U'š'}, {0xB4, U'Ž'},
    {0xB8, U'ž'}, {0xBC, U'Œ'}, {0xBD, U'œ'}, {0xBE, U'Ÿ'},
};

constexpr char32_t OneByteCodePoint(unsigned char byte, Charset charset) {
  if (charset == Charset::Latin9) {
    for (const Latin9Place& place : kLatin9Places) {
      if (place.byte == byte) return place.codePoint;
    }
  }
  return byte;
}

// The byte of `codePoint` in a one-byte set, or '?' when the set lacks it.
constexpr char OneByteOf(char32_t codePoint, Charset charset) {
  if (codePoint >= 0x20 && codePoint <= 0x7E) return static_cast<char>(codePoint);
  for (unsigned byte = 0xA0; byte <= 0xFF; ++byte) {
    if (OneByteCodePoint(static_cast<unsigned char>(byte), charset) == codePoint) {
      return static_cast<char>(byte);
    }
  }
  return '?';
}

// The glyph of every byte in the one-byte sets, found once when the program is built.
struct OneByteGlyphs {
  char latin1[256];
  char latin9[256];
};

constexpr OneByteGlyphs MapOneByteGlyphs() {
  OneByteGlyphs glyphs{};
  for (std::size_t i = 0; i < kGlyphs.size(); ++i) {
    glyphs.latin1[i] = OneByteOf(kGlyphs[i], Charset::Latin1);
    glyphs.latin9[i] = OneByteOf(kGlyphs[i], Charset::Latin9);
  }
  return glyphs;
}

constexpr OneByteGlyphs kOneByteGlyphs = MapOneByteGlyphs();
static_assert(kOneByteGlyphs.latin1[0] == ' ' && kOneByteGlyphs.latin1[130] == '\xE9' &&
                  kOneByteGlyphs.latin1[1] == '?' && kOneByteGlyphs.latin9[171] == '?',
              "é is 0xE9, a picture of a control code and, in ISO-8859-15, ½ are missing");

// The glyphs of bytes 128 to 255 sorted by code point, for the way back from
// a typed character to its byte. The pictures of the control codes are left
// out on purpose: a typed ♥ must not become Ctrl+C.
struct GlyphByte {
  char32_t codePoint;
  unsigned char code;
};

constexpr std::array<GlyphByte, 128> SortUpperGlyphs() {
  std::array<GlyphByte, 128> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {kGlyphs[128 + i], static_cast<unsigned char>(128 + i)};
  }
  std::sort(table.begin(), table.end(),
            [](const GlyphByte& a, const GlyphByte& b) { return a.codePoint < b.codePoint; });
  return table;
}

constexpr std::array<GlyphByte, 128> kUpperGlyphs = SortUpperGlyphs();

constexpr bool GlyphsAreDistinct() {
  for (std::size_t i = 1; i < kUpperGlyphs.size(); ++i) {
    if (kUpperGlyphs[i - 1].codePoint == kUpperGlyphs[i].codePoint) return false;
  }
  return kUpperGlyphs[0].codePoint > 0x7E;
}
static_assert(GlyphsAreDistinct(), "every glyph of bytes 128 to 255 is shown by one byte only");

}  // namespace

std::string_view GlyphUtf8(unsigned char code) { return {kGlyphTexts.text[code], kGlyphTexts.size[code]}; }

std::string_view GlyphBytes(unsigned char code, Charset charset) {
  switch (charset) {
    case Charset::Utf8: return GlyphUtf8(code);
    case Charset::Latin1: return {&kOneByteGlyphs.latin1[code], 1};
    case Charset::Latin9: return {&kOneByteGlyphs.latin9[code], 1};
  }
  return GlyphUtf8(code);
}

char32_t CharsetCodePoint(unsigned char byte, Charset charset) {
  return charset == Charset::Utf8 ? byte : OneByteCodePoint(byte, charset);
}

int CodePageByte(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint <= 0x7E) return static_cast<int>(codePoint);
  const auto found =
      std::lower_bound(kUpperGlyphs.begin(), kUpperGlyphs.end(), codePoint,
                       [](const GlyphByte& entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == kUpperGlyphs.end() || found->codePoint != codePoint) return -1;
  return found->code;
}
