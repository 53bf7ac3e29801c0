// The terminal's answers to the cursor-shape question: the shape told, and
// the device attributes, however long a terminal makes them, end the wait.
#include "console/terminal_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

AnswerMatch Take(std::string_view bytes) {
  return TakeTerminalAnswer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

class TerminalAnswers : public testing::Test {
 protected:
  void SetUp() override {
    ResetTerminalAnswers();
    ASSERT_FALSE(AskCursorShape().empty());
  }
  void TearDown() override { ResetTerminalAnswers(); }
};

// xterm answers the device attributes with 38 bytes, others with up to 48;
// they are an answer, taken whole, and the wait ends.
TEST_F(TerminalAnswers, LongDeviceAttributesEndTheWait) {
  for (const std::string answer :
       {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c", "\x1b[?65;1;2;4;6;7;8;9;12;15;16;17;18;21;22;28;29c"}) {
    SCOPED_TRACE(answer.size());
    SetUp();
    const AnswerMatch match = Take(answer);
    EXPECT_EQ(match.scan, AnswerScan::Whole);
    EXPECT_EQ(match.length, answer.size());
    EXPECT_FALSE(AnswersAwaited());
    // Cut short, it is the start of an answer.
    EXPECT_EQ(Take(answer.substr(0, answer.size() - 1)).scan, AnswerScan::Partial);
  }
  // Past 48 bytes the bytes are no answer.
  EXPECT_EQ(Take("\x1b[?" + std::string(46, '1') + "c").scan, AnswerScan::None);
}

// Every shape from 0 to 6 is told, a steady bar (6) too; larger numbers are
// no shape.
TEST_F(TerminalAnswers, TheShapesFromZeroToSix) {
  for (int shape = 0; shape <= 8; ++shape) {
    SCOPED_TRACE(shape);
    SetUp();
    const std::string answer = "\x1bP1$r" + std::to_string(shape) + " q\x1b\\";
    const AnswerMatch match = Take(answer);
    EXPECT_EQ(match.scan, AnswerScan::Whole);
    EXPECT_EQ(match.length, answer.size());
    EXPECT_EQ(ToldCursorShape(), shape <= 6 ? shape : -1);
  }
}

}  // namespace
