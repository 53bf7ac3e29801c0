// The console's code page 437: every byte of an entry or a cell is shown as
// its glyph, and characters typed on a UTF-8 terminal come in as their byte.
#pragma once

#include <cstdint>
#include <string_view>

// The character sets a terminal can be read and written in.
enum class Charset : std::uint8_t {
  Utf8,
  Latin1,  // ISO-8859-1
  Latin9,  // ISO-8859-15
};

// The UTF-8 text of the glyph of byte `code` (0 and 32 are a blank; 1 to 31
// and 127 are the code page's pictures).
std::string_view GlyphUtf8(unsigned char code);

// The byte of code page 437 whose glyph is `codePoint`, or -1 when the code
// page has none. ASCII 32 to 126 map to themselves; control code points get -1.
int CodePageByte(char32_t codePoint);

// The bytes of the glyph of byte `code` in `charset`: its UTF-8, or its one
// byte, '?' when the set lacks the glyph (as the pictures of the control codes).
std::string_view GlyphBytes(unsigned char code, Charset charset);

// The code point of a byte of a one-byte set; in UTF-8 (where a byte is no
// character of its own) the byte's ISO-8859-1 character.
char32_t CharsetCodePoint(unsigned char byte, Charset charset);

// The glyph writer: the glyphs of `codes` in `charset`, handed to `put` in
// pieces, a run of printable ASCII as it is, every other byte as its
// glyph's bytes.
template <typename Put>
void WriteGlyphs(std::string_view codes, Charset charset, Put&& put) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<unsigned char>(codes[i]);
    if (code >= 32 && code < 127) continue;
    if (i > start) put(codes.substr(start, i - start));
    put(GlyphBytes(code, charset));
    start = i + 1;
  }
  if (start < codes.size()) put(codes.substr(start));
}
