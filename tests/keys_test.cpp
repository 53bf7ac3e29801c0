// The decoder of terminal input: every sequence the terminals send for the
// keys the editor and the key wait know, and the noise they must ignore.
#include "console/keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

static void PrintTo(const Key& key, std::ostream* out) {
  *out << "Key{id " << static_cast<int>(key.id) << ", code " << static_cast<int>(key.code) << ", mods "
       << static_cast<int>(key.mods) << "}";
}

namespace {

constexpr unsigned char kErase = 127;

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

struct Decoded {
  std::size_t taken;
  Key key;
};

Decoded Decode(std::string_view text, bool complete, unsigned char erase = kErase) {
  Decoded result{0, Key{}};
  result.taken = DecodeKey(Bytes(text), text.size(), complete, erase, result.key);
  return result;
}

constexpr Key K(KeyId id, std::uint8_t mods = 0) { return Key{id, 0, mods}; }
constexpr Key F(std::uint8_t number, std::uint8_t mods = 0) { return Key{KeyId::Function, number, mods}; }
constexpr Key B(unsigned char code) { return Key{KeyId::Byte, code, 0}; }
constexpr Key Alt(unsigned char code) { return Key{KeyId::Alt, code, 0}; }

struct KeyCase {
  std::string_view bytes;
  Key key;
};

// Whole sequences, each one key. Every one of them must decode the same
// whether or not more bytes may follow, and every shorter start of one must
// ask for more bytes, so that a sequence split across reads is never taken
// for other keys.
const KeyCase kSequences[] = {
    // Single bytes: characters and control codes.
    {"a"sv, B('a')},
    {"Z"sv, B('Z')},
    {" "sv, B(' ')},
    {"~"sv, B('~')},
    {"\r"sv, B(13)},
    {"\t"sv, B(9)},
    {"\x03"sv, B(3)},
    {"\x15"sv, B(21)},
    {"\x1d"sv, B(29)},
    {"\0"sv, B(0)},
    {"\x08"sv, B(8)},
    {"\x7f"sv, B(8)},  // the erase character is Backspace

    // xterm
    {"\x1b[A"sv, K(KeyId::Up)},
    {"\x1b[B"sv, K(KeyId::Down)},
    {"\x1b[C"sv, K(KeyId::Right)},
    {"\x1b[D"sv, K(KeyId::Left)},
    {"\x1b[H"sv, K(KeyId::Home)},
    {"\x1b[F"sv, K(KeyId::End)},
    {"\x1b[2~"sv, K(KeyId::Insert)},
    {"\x1b[3~"sv, K(KeyId::Delete)},
    {"\x1b[5~"sv, K(KeyId::PageUp)},
    {"\x1b[6~"sv, K(KeyId::PageDown)},
    {"\x1b[15~"sv, F(5)},
    {"\x1b[17~"sv, F(6)},
    {"\x1b[18~"sv, F(7)},
    {"\x1b[19~"sv, F(8)},
    {"\x1b[20~"sv, F(9)},
    {"\x1b[21~"sv, F(10)},
    {"\x1b[23~"sv, F(11)},
    {"\x1b[24~"sv, F(12)},
    {"\x1b[1;5C"sv, K(KeyId::Right, kCtrl)},
    {"\x1b[1;5D"sv, K(KeyId::Left, kCtrl)},
    {"\x1b[1;5H"sv, K(KeyId::Home, kCtrl)},
    {"\x1b[1;5F"sv, K(KeyId::End, kCtrl)},
    {"\x1b[1;2A"sv, K(KeyId::Up, kShift)},
    {"\x1b[1;3B"sv, K(KeyId::Down, kAlt)},
    {"\x1b[1;8D"sv, K(KeyId::Left, kShift | kAlt | kCtrl)},
    {"\x1b[1;9C"sv, K(KeyId::Right, kAlt)},  // Meta counts as Alt
    {"\x1b[3;5~"sv, K(KeyId::Delete, kCtrl)},
    {"\x1b[5;5~"sv, K(KeyId::PageUp, kCtrl)},
    {"\x1b[6;5~"sv, K(KeyId::PageDown, kCtrl)},
    {"\x1b[1;2P"sv, F(1, kShift)},
    {"\x1b[1;3Q"sv, F(2, kAlt)},
    {"\x1b[1;5R"sv, F(3, kCtrl)},
    {"\x1b[1;6S"sv, F(4, kShift | kCtrl)},
    {"\x1b[15;2~"sv, F(5, kShift)},
    {"\x1b[24;7~"sv, F(12, kAlt | kCtrl)},
    {"\x1b[Z"sv, K(KeyId::BackTab)},
    {"\x1b[E"sv, K(KeyId::Keypad5)},
    {"\x1b[1;5E"sv, K(KeyId::Keypad5, kCtrl)},
    {"\x1b[P"sv, F(1)},
    {"\x1b[S"sv, F(4)},

    // SS3 forms: xterm and VTE in application cursor mode, F1 to F4, the keypad.
    {"\x1bOA"sv, K(KeyId::Up)},
    {"\x1bOB"sv, K(KeyId::Down)},
    {"\x1bOC"sv, K(KeyId::Right)},
    {"\x1bOD"sv, K(KeyId::Left)},
    {"\x1bOH"sv, K(KeyId::Home)},
    {"\x1bOF"sv, K(KeyId::End)},
    {"\x1bOP"sv, F(1)},
    {"\x1bOQ"sv, F(2)},
    {"\x1bOR"sv, F(3)},
    {"\x1bOS"sv, F(4)},
    {"\x1bOE"sv, K(KeyId::Keypad5)},
    {"\x1bOM"sv, B(13)},
    {"\x1bO5C"sv, K(KeyId::Right, kCtrl)},
    {"\x1bO2P"sv, F(1, kShift)},
    {"\x1bOp"sv, B('0')},
    {"\x1bOy"sv, B('9')},
    {"\x1bOn"sv, B('.')},
    {"\x1bOk"sv, B('+')},

    // VTE (GNOME Terminal and its kin): the xterm forms above, and these.
    {"\x1b[1;2H"sv, K(KeyId::Home, kShift)},
    {"\x1b[1;5A"sv, K(KeyId::Up, kCtrl)},

    // tmux and screen
    {"\x1b[1~"sv, K(KeyId::Home)},
    {"\x1b[4~"sv, K(KeyId::End)},
    {"\x1b[11~"sv, F(1)},
    {"\x1b[12~"sv, F(2)},
    {"\x1b[13~"sv, F(3)},
    {"\x1b[14~"sv, F(4)},

    // rxvt
    {"\x1b[7~"sv, K(KeyId::Home)},
    {"\x1b[8~"sv, K(KeyId::End)},
    {"\x1b[a"sv, K(KeyId::Up, kShift)},
    {"\x1b[b"sv, K(KeyId::Down, kShift)},
    {"\x1b[c"sv, K(KeyId::Right, kShift)},
    {"\x1b[d"sv, K(KeyId::Left, kShift)},
    {"\x1bOa"sv, K(KeyId::Up, kCtrl)},
    {"\x1bOc"sv, K(KeyId::Right, kCtrl)},
    {"\x1bOd"sv, K(KeyId::Left, kCtrl)},
    {"\x1b[7^"sv, K(KeyId::Home, kCtrl)},
    {"\x1b[8^"sv, K(KeyId::End, kCtrl)},
    {"\x1b[6^"sv, K(KeyId::PageDown, kCtrl)},
    {"\x1b[2$"sv, K(KeyId::Insert, kShift)},
    {"\x1b[11^"sv, F(1, kCtrl)},
    {"\x1b[23$"sv, F(11, kShift)},
    {"\x1b[5@"sv, K(KeyId::PageUp, kCtrl | kShift)},
    {"\x1b[25~"sv, F(3, kShift)},
    {"\x1b[26~"sv, F(4, kShift)},  // 27 is skipped: Shift+F4 and Shift+F5 are neighbours
    {"\x1b[28~"sv, F(5, kShift)},
    {"\x1b[34~"sv, F(10, kShift)},
    {"\x1b\x1b[A"sv, K(KeyId::Up, kAlt)},
    {"\x1b\x1bOP"sv, F(1, kAlt)},

    // The Linux console
    {"\x1b[[A"sv, F(1)},
    {"\x1b[[B"sv, F(2)},
    {"\x1b[[C"sv, F(3)},
    {"\x1b[[D"sv, F(4)},
    {"\x1b[[E"sv, F(5)},
    {"\x1b[G"sv, K(KeyId::Keypad5)},

    // Alt with a character: ESC before it.
    {"\x1bx"sv, Alt('x')},
    {"\x1b"
     "A"sv,
     Alt('A')},
    {"\x1b"
     "1"sv,
     Alt('1')},
    {"\x1b-"sv, Alt('-')},
    {"\x1b\x01"sv, Alt(1)},
    {"\x1b\r"sv, Alt(13)},
    {"\x1b\x7f"sv, Alt(8)},
    {"\x1b\xc3\xa9"sv, Alt(130)},

    // Characters typed on a UTF-8 terminal.
    {"\xc3\xa9"sv, B(130)},                      // é
    {"\xc3\xbc"sv, B(129)},                      // ü
    {"\xc3\x87"sv, B(128)},                      // Ç
    {"\xc3\xa0"sv, B(133)},                      // à
    {"\xc2\xb5"sv, B(230)},                      // µ
    {"\xc2\xa0"sv, B(255)},                      // no-break space
    {"\xe2\x96\xa0"sv, B(254)},                  // ■
    {"\xe2\x95\x94"sv, B(201)},                  // ╔
    {"\xe4\xb8\xad"sv, K(KeyId::Unmapped)},      // a CJK character
    {"\xe2\x82\xac"sv, K(KeyId::Unmapped)},      // €
    {"\xe2\x99\xa5"sv, K(KeyId::Unmapped)},      // ♥ is no Ctrl+C
    {"\xf0\x9f\x98\x80"sv, K(KeyId::Unmapped)},  // an emoji, four bytes

    // Sequences that mean nothing here are taken whole.
    {"\x1b[200~"sv, K(KeyId::Unknown)},  // bracketed paste, start
    {"\x1b[201~"sv, K(KeyId::Unknown)},  // bracketed paste, end
    {"\x1b[I"sv, K(KeyId::Unknown)},     // focus in
    {"\x1b[O"sv, K(KeyId::Unknown)},     // focus out
    {"\x1b[<0;10;5M"sv, K(KeyId::Unknown)},
    {"\x1b[M !!"sv, K(KeyId::Unknown)},    // mouse report, old form
    {"\x1b[12;40R"sv, K(KeyId::Unknown)},  // cursor position report
    {"\x1b[?1;2c"sv, K(KeyId::Unknown)},
    {"\x1b[99~"sv, K(KeyId::Unknown)},
    {"\x1b[4294967298~"sv, K(KeyId::Unknown)},  // a number too long for any key
    {"\x1b[~"sv, K(KeyId::Unknown)},
    {"\x1b[1;2;3A"sv, K(KeyId::Unknown)},
    {"\x1b[2 q"sv, K(KeyId::Unknown)},
    {"\x1b[97;5u"sv, K(KeyId::Unknown)},
    {"\x1bOZ"sv, K(KeyId::Unknown)},
};

TEST(KeyDecoder, DecodesEachSequenceWholeAndWaitsForTheRestOfIt) {
  for (const KeyCase& c : kSequences) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    for (bool complete : {false, true}) {
      const Decoded d = Decode(c.bytes, complete);
      EXPECT_EQ(d.taken, c.bytes.size()) << "complete " << complete;
      EXPECT_EQ(d.key, c.key) << "complete " << complete;
    }
    for (std::size_t size = 1; size < c.bytes.size(); ++size) {
      EXPECT_EQ(Decode(c.bytes.substr(0, size), false).taken, 0u) << "after " << size << " bytes";
    }
  }
}

TEST(KeyDecoder, SequenceSplitAcrossReadsDecodesOnceComplete) {
  std::string buffer = "\x1b[1;5";
  EXPECT_EQ(Decode(buffer, false).taken, 0u);
  buffer += "C";
  const Decoded d = Decode(buffer, false);
  EXPECT_EQ(d.taken, 6u);
  EXPECT_EQ(d.key, K(KeyId::Right, kCtrl));
}

TEST(KeyDecoder, LoneEscapeIsTheEscKeyOnlyOnceNothingMoreCame) {
  EXPECT_EQ(Decode("\x1b"sv, false).taken, 0u);
  const Decoded d = Decode("\x1b"sv, true);
  EXPECT_EQ(d.taken, 1u);
  EXPECT_EQ(d.key, B(27));
}

TEST(KeyDecoder, EscapeAtTheEndOfCompleteInputIsAltWithWhatFollows) {
  struct Case {
    std::string_view bytes;
    Key key;
  };
  for (const Case& c : {Case{"\x1b\x1b"sv, Alt(27)}, Case{"\x1b["sv, Alt('[')}, Case{"\x1bO"sv, Alt('O')}}) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Decode(c.bytes, false).taken, 0u);
    const Decoded d = Decode(c.bytes, true);
    EXPECT_EQ(d.taken, 2u);
    EXPECT_EQ(d.key, c.key);
  }
  // Something after the second byte settles it without waiting.
  const Decoded escEsc = Decode("\x1b\x1bx"sv, false);
  EXPECT_EQ(escEsc.taken, 2u);
  EXPECT_EQ(escEsc.key, Alt(27));
}

TEST(KeyDecoder, CutShortOrBrokenSequencesAreTakenAsUnknown) {
  struct Case {
    std::string_view bytes;
    bool complete;
    std::size_t taken;
    Key key;
  };
  const Case cases[] = {
      {"\x1b[1;"sv, true, 4, K(KeyId::Unknown)},  // nothing more came
      {"\x1b[15"sv, true, 4, K(KeyId::Unknown)},
      {"\x1b[["sv, true, 3, K(KeyId::Unknown)},
      {"\x1bO5"sv, true, 3, K(KeyId::Unknown)},
      {"\x1b[M !"sv, true, 5, K(KeyId::Unknown)},
      {"\x1b[12\rx"sv, false, 4, K(KeyId::Unknown)},  // a control byte ends it
      {"\x1b[\r"sv, false, 2, Alt('[')},
      {"\x1bO\r"sv, false, 2, Alt('O')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const Decoded d = Decode(c.bytes, c.complete);
    EXPECT_EQ(d.taken, c.taken);
    EXPECT_EQ(d.key, c.key);
  }
}

// In UTF-8 a byte that starts or continues no character (a lone byte from a
// terminal in a Latin-1 locale, a broken sequence) is its ISO-8859-1
// character, one byte at a time: typed if code page 437 has it, no key lost.
// In ISO-8859-1 and ISO-8859-15 every byte is a character of its own.
TEST(KeyDecoder, BytesAreCharactersOfTheTerminalsSet) {
  struct Case {
    std::string_view bytes;
    Charset charset;
    bool complete;
    std::size_t taken;
    Key key;
  };
  const Case cases[] = {
      {"\xe9"sv, Charset::Utf8, false, 0, K(KeyId::Unknown)},  // perhaps the start of a character
      {"\xe9"sv, Charset::Utf8, true, 1, B(130)},              // nothing more came: é
      {"\xe9"
       "a"sv,
       Charset::Utf8, false, 1, B(130)},
      {"\xc3"sv, Charset::Utf8, true, 1, K(KeyId::Unmapped)},   // Ã, which the code page lacks
      {"\xe4\xb8"sv, Charset::Utf8, true, 1, B(132)},           // ä, then the next byte on its own
      {"\xb8"sv, Charset::Utf8, false, 1, K(KeyId::Unmapped)},  // a stray continuation byte: ¸
      {"\xff"
       "a"sv,
       Charset::Utf8, false, 1, B(152)},  // ÿ
      {"\x80"
       "a"sv,
       Charset::Utf8, false, 1, K(KeyId::Unmapped)},                // a C1 control
      {"\xc0\xaf"sv, Charset::Utf8, false, 1, K(KeyId::Unmapped)},  // overlong: À
      {"\xed\xa0\x80"sv, Charset::Utf8, false, 1, B(161)},          // a surrogate: í
      {"\xf4\x90\x80\x80"sv, Charset::Utf8, false, 1, B(147)},      // past U+10FFFF: ô
      {"\x1b\xe9"sv, Charset::Utf8, true, 2, Alt(130)},
      {"\xe9"sv, Charset::Latin1, false, 1, B(130)},
      {"\xc3\xa9"sv, Charset::Latin1, false, 1, K(KeyId::Unmapped)},  // Ã, then ©
      {"\xe0"sv, Charset::Latin9, false, 1, B(133)},
      {"\xbd"sv, Charset::Latin1, false, 1, B(171)},              // ½
      {"\xbd"sv, Charset::Latin9, false, 1, K(KeyId::Unmapped)},  // œ
      {"\xa4"sv, Charset::Latin9, false, 1, K(KeyId::Unmapped)},  // €
      {"\x1b\xe9"sv, Charset::Latin1, false, 2, Alt(130)},
      {"\x1b[A"sv, Charset::Latin1, false, 3, K(KeyId::Up)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)) + " in set " +
                 std::to_string(static_cast<int>(c.charset)));
    Key key;
    EXPECT_EQ(DecodeKey(Bytes(c.bytes), c.bytes.size(), c.complete, kErase, key, c.charset), c.taken);
    if (c.taken > 0) {
      EXPECT_EQ(key, c.key);
    }
  }
}

TEST(KeyDecoder, OnlyTheTerminalsEraseCharacterIsBackspace) {
  EXPECT_EQ(Decode("\x7f"sv, false, 127).key, B(8));
  EXPECT_EQ(Decode("\x08"sv, false, 127).key, B(8));
  // A terminal whose erase character is Ctrl+H: 127 is Ctrl+Backspace.
  EXPECT_EQ(Decode("\x7f"sv, false, 8).key, B(127));
  EXPECT_EQ(Decode("\x08"sv, false, 8).key, B(8));
  // No erase character at all: the byte 0 stays itself.
  EXPECT_EQ(Decode("\0"sv, false, 0).key, B(0));
  EXPECT_EQ(Decode("\x7f"sv, false, 0).key, B(127));
}

TEST(KeyDecoder, NothingToDecodeTakesNothing) {
  Key key;
  EXPECT_EQ(DecodeKey(nullptr, 0, true, kErase, key), 0u);
  EXPECT_EQ(DecodeKey(nullptr, 0, false, kErase, key), 0u);
}

TEST(KeyDecoder, PastedTextDecodesKeyByKeyInOrder) {
  const std::string_view paste =
      "1,5\x1b[C\xc3\xa9\r\x1b[200~x\x1b[201~\x7f\x1bOA\x1b[3~\xe4\xb8\xad\x1b[[A\t"sv;
  const std::vector<Key> expected = {
      B('1'),
      B(','),
      B('5'),
      K(KeyId::Right),
      B(130),
      B(13),
      K(KeyId::Unknown),
      B('x'),
      K(KeyId::Unknown),
      B(8),
      K(KeyId::Up),
      K(KeyId::Delete),
      K(KeyId::Unmapped),
      F(1),
      B(9),
  };
  std::vector<Key> keys;
  std::size_t at = 0;
  while (at < paste.size()) {
    Key key;
    const std::size_t taken = DecodeKey(Bytes(paste) + at, paste.size() - at, false, kErase, key);
    ASSERT_GT(taken, 0u) << "stuck at byte " << at;
    keys.push_back(key);
    at += taken;
  }
  EXPECT_EQ(keys, expected);
}

}  // namespace
