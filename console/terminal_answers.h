// The terminal's answers to the one question the program asks it at the
// start: the cursor's shape (DECRQSS for DECSCUSR), followed by the primary
// device attributes, which every terminal answers, so that an answer to the
// second with none to the first means that the terminal cannot tell. The key
// reader takes the answers whenever they come; they are never keys.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes of the question, once; empty when it has been asked already.
// From then on its answers are awaited.
std::string_view AskCursorShape();

// True while the answer to the device attributes has not come.
bool AnswersAwaited();

enum class AnswerScan {
  None,     // the bytes start with no answer
  Partial,  // they start with an answer whose end has not come
  Whole,    // they start with a whole answer, `length` bytes, now taken
};

struct AnswerMatch {
  AnswerScan scan = AnswerScan::None;
  std::size_t length = 0;
};

// Looks whether `bytes` start with an answer: the shape's (ESC P ... ESC \,
// only while answers are awaited, since ESC P is Alt+P too) or the device
// attributes' (ESC [ ? ... c, which no key sends). A whole answer is taken:
// the shape it tells is kept, the device attributes end the wait.
AnswerMatch TakeTerminalAnswer(const unsigned char* bytes, std::size_t length);

// The DECSCUSR number of the shape the terminal told; -1 when it told none.
int ToldCursorShape();

// Nothing asked, nothing told: the state at the start.
void ResetTerminalAnswers();
