// The terminal's answers to the one question the program asks it at the
// start: the cursor's shape (DECRQSS for DECSCUSR), followed by the primary
// device attributes, which every terminal answers, so that an answer to the
// second with none to the first means that the terminal cannot tell. The key
// reader takes the answers, and any other string that a terminal sends (DCS,
// OSC), whenever they come; they are never keys.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes of the question, once; empty when it has been asked already.
// From then on its answers are awaited.
std::string_view AskCursorShape();

// True while the answer to the device attributes has not come.
bool AnswersAwaited();

// How long the answers may still come, in milliseconds: they are due for a
// short while after the question, then no more; 0 when none is awaited.
int AnswersDueWithin();

enum class AnswerScan {
  None,        // the bytes start with no answer
  Introducer,  // they are ESC P or ESC ] alone: a string if more follows at once, else a key
  Partial,     // they are all of an answer whose end has not come
  Whole,       // their first `length` bytes are an answer, or what has come of one, now taken
};

struct AnswerMatch {
  AnswerScan scan = AnswerScan::None;
  std::size_t length = 0;
};

// Looks whether `bytes` start with an answer: the device attributes (ESC [ ?
// ... c, which no key sends, or any other CSI with the private marker ?), a
// device control string (ESC P ... ESC \, the shape's answer among them) or
// an operating system command (ESC ] ... BEL or ESC \). A string ends at its
// terminator; an ESC that starts no terminator, or a control that no string
// holds, ends it before that byte, which is a key again. A string longer
// than any answer is taken in parts, as it comes, until its end. A whole
// answer is taken: the shape it tells is kept, the device attributes end the
// wait for the answers.
AnswerMatch TakeTerminalAnswer(const unsigned char* bytes, std::size_t length);

// True when `bytes` begin as an answer does, whether or not it goes on as
// one. Takes nothing.
bool StartsTerminalAnswer(const unsigned char* bytes, std::size_t length);

// True while a string too long to hold has been taken in part and its end
// has not come: the next bytes are its rest.
bool AnswerOpen();

// Gives up the answer under way: nothing more of it is awaited, and the
// bytes that come next are keys.
void GiveUpAnswer();

// The DECSCUSR number of the shape the terminal told; -1 when it told none.
int ToldCursorShape();

// Nothing asked, nothing told: the state at the start.
void ResetTerminalAnswers();
