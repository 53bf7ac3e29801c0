// The terminal's answers and strings as the key reader meets them at the
// front of its pending bytes: what is taken, what is awaited, what is a key;
// the shape told, and the device attributes, however long a terminal makes
// them, end the wait.
#include "console/terminal_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/process.h"

namespace {

struct Scan {
  AnswerScan scan;
  std::size_t length;
};

Scan Take(const std::string& bytes) {
  const AnswerMatch match =
      TakeTerminalAnswer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return {match.scan, match.length};
}

AnswerMatch TakeMatch(std::string_view bytes) {
  return TakeTerminalAnswer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

class TerminalAnswers : public testing::Test {
 protected:
  void SetUp() override {
    ResetTerminalAnswers();
    AskCursorShape();
  }
  void TearDown() override { ResetTerminalAnswers(); }
};

TEST_F(TerminalAnswers, TakesWhatIsAnAnswerAndLeavesTheKeys) {
  struct Case {
    std::string bytes;
    AnswerScan scan;
    std::size_t length;
    int shape;  // the shape told after it
  };
  const Case cases[] = {
      {"\x1bP1$r2 q\x1b\\x", AnswerScan::Whole, 10, 2},
      {"\x1bP0$r6 q\x1b\\", AnswerScan::Whole, 10, 6},
      {"\x1bP1$r2 q", AnswerScan::Partial, 0, -1},
      {"\x1bP1$r2 q\x1b", AnswerScan::Partial, 0, -1},
      {"\x1b[?", AnswerScan::Partial, 0, -1},
      {"\x1b[?64;1;2c1", AnswerScan::Whole, 10, -1},
      {"\x1b[?1;2$y", AnswerScan::Whole, 8, -1},  // another private answer, taken all the same
      // Cut short by a key: the part that came is taken, the key stays.
      {"\x1b[?6\r", AnswerScan::Whole, 4, -1},
      {"\x1bP1$r2 q\r", AnswerScan::Whole, 8, -1},
      {"\x1bP1$r2 q\x7f", AnswerScan::Whole, 8, -1},
      // An ESC that starts no terminator ends the string before it.
      {"\x1bP1$r2 q\x1b[2J", AnswerScan::Whole, 8, -1},
      {"\x1b]0;pwn\a1", AnswerScan::Whole, 8, -1},
      {"\x1b]0;pwn\x1b\\", AnswerScan::Whole, 9, -1},
      {"\x1b\\", AnswerScan::Whole, 2, -1},  // a terminator with no string
      {"\x1bP", AnswerScan::Introducer, 0, -1},
      {"\x1b]", AnswerScan::Introducer, 0, -1},
      {"\x1b[A", AnswerScan::None, 0, -1},
      {"\x1b[", AnswerScan::None, 0, -1},
      {"\x1bx", AnswerScan::None, 0, -1},
      {"1", AnswerScan::None, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(support::Visible(c.bytes));
    ResetTerminalAnswers();
    AskCursorShape();
    const Scan scan = Take(c.bytes);
    EXPECT_EQ(scan.scan, c.scan);
    EXPECT_EQ(scan.length, c.length);
    EXPECT_EQ(ToldCursorShape(), c.shape);
    EXPECT_FALSE(AnswerOpen());
  }
}

// Only the device attributes end the wait for the answers; once it has
// ended, ESC P, ESC ] and ESC \ are Alt with their letters again, while a
// private CSI, which no key sends, is still taken.
TEST_F(TerminalAnswers, TheDeviceAttributesEndTheWait) {
  EXPECT_EQ(Take("\x1bP1$r4 q\x1b\\").scan, AnswerScan::Whole);
  EXPECT_TRUE(AnswersAwaited());
  EXPECT_GT(AnswersDueWithin(), 0);
  EXPECT_EQ(Take("\x1b[?1;2c").scan, AnswerScan::Whole);
  EXPECT_FALSE(AnswersAwaited());
  EXPECT_EQ(AnswersDueWithin(), 0);
  EXPECT_EQ(ToldCursorShape(), 4);
  for (const std::string keys : {"\x1bPx", "\x1b]x", "\x1b\\", "\x1bP"}) {
    EXPECT_EQ(Take(keys).scan, AnswerScan::None) << support::Visible(keys);
  }
  EXPECT_EQ(Take("\x1b[?1;2c").scan, AnswerScan::Whole);
}

// A string longer than any answer is taken as it comes, up to its end, even
// when its terminator is split between reads; nothing of it is left as keys.
TEST_F(TerminalAnswers, ALongStringIsTakenInParts) {
  const std::string start = "\x1b]0;" + std::string(60, 'a');
  const Scan first = Take(start);
  EXPECT_EQ(first.scan, AnswerScan::Whole);
  EXPECT_EQ(first.length, start.size());
  EXPECT_TRUE(AnswerOpen());
  const Scan middle = Take(std::string(30, 'b') + "\x1b");
  EXPECT_EQ(middle.scan, AnswerScan::Whole);
  EXPECT_EQ(middle.length, 30u);  // the ESC stays: it may start the terminator
  EXPECT_TRUE(AnswerOpen());
  EXPECT_EQ(Take("\x1b").scan, AnswerScan::Partial);
  const Scan end = Take("\x1b\\1");
  EXPECT_EQ(end.scan, AnswerScan::Whole);
  EXPECT_EQ(end.length, 2u);
  EXPECT_FALSE(AnswerOpen());
  EXPECT_EQ(Take("1").scan, AnswerScan::None);
  // Given up, the string's rest is keys.
  EXPECT_EQ(Take(start).scan, AnswerScan::Whole);
  GiveUpAnswer();
  EXPECT_EQ(Take("abc").scan, AnswerScan::None);
  // A key that breaks the string off at the start of a part is a key.
  EXPECT_EQ(Take(start).scan, AnswerScan::Whole);
  EXPECT_EQ(Take("\r").scan, AnswerScan::None);
  EXPECT_FALSE(AnswerOpen());
}

// xterm answers the device attributes with 38 bytes, others with up to 48;
// they are an answer, taken whole, and the wait ends.
TEST_F(TerminalAnswers, LongDeviceAttributesEndTheWait) {
  for (const std::string answer :
       {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c", "\x1b[?65;1;2;4;6;7;8;9;12;15;16;17;18;21;22;28;29c"}) {
    SCOPED_TRACE(answer.size());
    SetUp();
    const AnswerMatch match = TakeMatch(answer);
    EXPECT_EQ(match.scan, AnswerScan::Whole);
    EXPECT_EQ(match.length, answer.size());
    EXPECT_FALSE(AnswersAwaited());
    // Cut short, it is the start of an answer.
    EXPECT_EQ(TakeMatch(answer.substr(0, answer.size() - 1)).scan, AnswerScan::Partial);
  }
  // Past 48 bytes the bytes are no answer.
  EXPECT_EQ(TakeMatch("\x1b[?" + std::string(46, '1') + "c").scan, AnswerScan::None);
}

// Every shape from 0 to 6 is told, a steady bar (6) too; larger numbers are
// no shape.
TEST_F(TerminalAnswers, TheShapesFromZeroToSix) {
  for (int shape = 0; shape <= 8; ++shape) {
    SCOPED_TRACE(shape);
    SetUp();
    const std::string answer = "\x1bP1$r" + std::to_string(shape) + " q\x1b\\";
    const AnswerMatch match = TakeMatch(answer);
    EXPECT_EQ(match.scan, AnswerScan::Whole);
    EXPECT_EQ(match.length, answer.size());
    EXPECT_EQ(ToldCursorShape(), shape <= 6 ? shape : -1);
  }
}

}  // namespace
