// The console's code page: the glyph shown for every byte, and the byte of a
// character typed on a UTF-8 terminal.
#include "console/code_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

using namespace std::string_view_literals;

namespace {

TEST(CodePage, ShowsTheGlyphOfEachByte) {
  struct Case {
    unsigned char code;
    std::string_view glyph;
  };
  const Case cases[] = {
      {0, " "sv},   {1, "☺"sv},   {3, "♥"sv},   {7, "•"sv},   {13, "♪"sv},       {27, "←"sv},  {31, "▼"sv},
      {32, " "sv},  {'A', "A"sv}, {'~', "~"sv}, {127, "⌂"sv}, {128, "Ç"sv},      {130, "é"sv}, {133, "à"sv},
      {158, "₧"sv}, {176, "░"sv}, {179, "│"sv}, {201, "╔"sv}, {219, "█"sv},      {224, "α"sv}, {225, "ß"sv},
      {227, "π"sv}, {230, "µ"sv}, {248, "°"sv}, {254, "■"sv}, {255, "\u00A0"sv},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphUtf8(c.code), c.glyph) << "byte " << static_cast<int>(c.code);
  }
}

TEST(CodePage, FindsTheByteOfATypedCharacter) {
  struct Case {
    char32_t codePoint;
    int code;
  };
  const Case cases[] = {
      {U' ', 32},
      {U'A', 65},
      {U'~', 126},
      {U'Ç', 128},
      {U'ü', 129},
      {U'é', 130},
      {U'à', 133},
      {U'ƒ', 159},
      {U'»', 175},
      {U'╬', 206},
      {U'ß', 225},
      {U'µ', 230},
      {U'≈', 247},
      {U'■', 254},
      {U'\u00A0', 255},
      // Not on the code page: the Greek mu and beta beside µ and ß, the euro,
      // a CJK character, an emoji.
      {U'μ', -1},
      {U'β', -1},
      {U'€', -1},
      {U'中', -1},
      {U'\U0001F600', -1},
      // Control code points, and the pictures that stand for control codes,
      // never become a byte: a typed ♥ must not be Ctrl+C.
      {0, -1},
      {10, -1},
      {27, -1},
      {127, -1},
      {0x85, -1},
      {U'♥', -1},
      {U'☺', -1},
      {U'⌂', -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageByte(c.codePoint), c.code) << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

TEST(CodePage, EveryPrintableByteRoundTripsThroughItsTypedGlyph) {
  for (int code = 32; code <= 255; ++code) {
    if (code == 127) continue;
    const std::string_view glyph = GlyphUtf8(static_cast<unsigned char>(code));
    Key key;
    const std::size_t taken =
        DecodeKey(reinterpret_cast<const unsigned char*>(glyph.data()), glyph.size(), false, 127, key);
    EXPECT_EQ(taken, glyph.size()) << "byte " << code;
    EXPECT_EQ(key.id, KeyId::Byte) << "byte " << code;
    EXPECT_EQ(key.code, code) << "byte " << code;
  }
}

TEST(CodePage, EveryByteButTheBlanksHasAGlyphOfItsOwn) {
  std::set<std::string_view> seen;
  for (int code = 1; code <= 254; ++code) {
    if (code == 32) continue;
    const std::string_view glyph = GlyphUtf8(static_cast<unsigned char>(code));
    EXPECT_FALSE(glyph.empty()) << "byte " << code;
    EXPECT_NE(glyph, " "sv) << "byte " << code;
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << code << " repeats " << glyph;
  }
}

// In ISO-8859-1 and ISO-8859-15 a glyph is written as the set's own byte and
// read back from it; a glyph that the set lacks is written as '?'.
TEST(CodePage, OneByteSetsWriteTheSetsOwnBytes) {
  struct Case {
    unsigned char code;
    Charset charset;
    char byte;
  };
  const Case cases[] = {
      {'A', Charset::Latin1, 'A'},    {0, Charset::Latin1, ' '},      {130, Charset::Latin1, '\xE9'},
      {133, Charset::Latin1, '\xE0'}, {133, Charset::Latin9, '\xE0'}, {171, Charset::Latin1, '\xBD'},
      {171, Charset::Latin9, '?'},    {225, Charset::Latin1, '\xDF'}, {255, Charset::Latin1, '\xA0'},
      {1, Charset::Latin1, '?'},      {127, Charset::Latin9, '?'},    {201, Charset::Latin1, '?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphBytes(c.code, c.charset), std::string(1, c.byte))
        << "byte " << static_cast<int>(c.code) << " in set " << static_cast<int>(c.charset);
  }
  // Every byte of a set that the code page has comes back as itself.
  for (const Charset charset : {Charset::Latin1, Charset::Latin9}) {
    int mapped = 0;
    for (int byte = 0xA0; byte <= 0xFF; ++byte) {
      const int code = CodePageByte(CharsetCodePoint(static_cast<unsigned char>(byte), charset));
      if (code < 0) continue;
      ++mapped;
      EXPECT_EQ(GlyphBytes(static_cast<unsigned char>(code), charset),
                std::string(1, static_cast<char>(byte)))
          << "byte " << byte << " in set " << static_cast<int>(charset);
    }
    EXPECT_GT(mapped, 40);
  }
  // UTF-8 writes the glyph's UTF-8.
  EXPECT_EQ(GlyphBytes(130, Charset::Utf8), "é"sv);
}

// The glyph writer hands printable ASCII on in runs and every other byte as
// its glyph.
TEST(CodePage, GlyphWriterWritesRunsAndGlyphs) {
  std::vector<std::string> pieces;
  WriteGlyphs(
      "ab\x85\x01"
      "cd"sv,
      Charset::Utf8, [&](std::string_view piece) { pieces.emplace_back(piece); });
  EXPECT_EQ(pieces, (std::vector<std::string>{"ab", "à", "☺", "cd"}));
  std::string latin1;
  WriteGlyphs("\x85 \x82\x01"sv, Charset::Latin1, [&](std::string_view piece) { latin1 += piece; });
  EXPECT_EQ(latin1,
            "\xE0 \xE9"
            "?");
}

}  // namespace
