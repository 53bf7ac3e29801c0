#include "console/terminal_answers.h"

#include <chrono>

namespace {

constexpr unsigned char kEscape = 27;
constexpr unsigned char kBell = 7;
constexpr unsigned char kCancel = 24;      // CAN: a string broken off
constexpr unsigned char kSubstitute = 26;  // SUB: the same
// No answer the program asks for is longer; a longer string is taken in
// parts, and a longer CSI is left to the key decoder, which drops it.
constexpr std::size_t kLongestAnswer = 48;
// How long after the question its answers may come: a terminal answers at
// once, a remote one after the round trip of its link.
constexpr auto kAnswersDue = std::chrono::milliseconds(500);

enum class StringKind : unsigned char { None, Control, Command };  // DCS, OSC

bool asked = false;
bool awaited = false;
std::chrono::steady_clock::time_point askedAt;
int toldShape = -1;
// A string taken in part, whose rest is still to come.
StringKind openString = StringKind::None;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The shape in the answer's text between ESC P and ESC \: "1$r" (or "0$r",
// the flag that older terminals give), the number and " q".
void ReadShapeAnswer(const unsigned char* text, std::size_t length) {
  if (length < 6 || (text[0] != '0' && text[0] != '1') || text[1] != '$' || text[2] != 'r') return;
  std::size_t i = 3;
  int shape = 0;
  while (i < length && IsDigit(text[i]) && shape < 100) shape = shape * 10 + (text[i++] - '0');
  if (i == 3 || i + 2 != length || text[i] != ' ' || text[i + 1] != 'q') return;
  if (shape <= 6) toldShape = shape;
}

// The end of a string at `end` (the bytes it takes); `terminated` when a
// terminator ended it, not a byte that no string holds.
AnswerMatch EndString(const unsigned char* bytes, bool fresh, StringKind kind, std::size_t contentEnd,
                      std::size_t end, bool terminated) {
  openString = StringKind::None;
  if (fresh && kind == StringKind::Control && terminated) ReadShapeAnswer(bytes + 2, contentEnd - 2);
  // The rest of a string that a key breaks off at once: nothing of it is left.
  if (end == 0) return {};
  return {AnswerScan::Whole, end};
}

// A string with no end yet among the bytes, of which `keep` are to be taken:
// all of them but an ESC at the end, which may start the terminator.
AnswerMatch UnfinishedString(bool fresh, StringKind kind, std::size_t length, std::size_t keep) {
  if (fresh && length <= kLongestAnswer) return {AnswerScan::Partial, 0};
  if (keep == 0) return {AnswerScan::Partial, 0};
  openString = kind;
  return {AnswerScan::Whole, keep};
}

// The bytes of a DCS or OSC from `from` on; `fresh` when they start with its
// introducer, else they are the rest of an open string.
AnswerMatch ScanString(const unsigned char* bytes, std::size_t length, std::size_t from, StringKind kind) {
  const bool fresh = from == 2;
  for (std::size_t i = from; i < length; ++i) {
    const unsigned char c = bytes[i];
    if (c == kEscape) {
      if (i + 1 == length) return UnfinishedString(fresh, kind, length, i);
      const bool terminator = bytes[i + 1] == '\\';
      return EndString(bytes, fresh, kind, i, terminator ? i + 2 : i, terminator);
    }
    if (c == kBell || c == kCancel || c == kSubstitute)
      return EndString(bytes, fresh, kind, i, i + 1, c == kBell);
    // A control that no answer holds (Enter, Backspace): a key again.
    if (c < 0x20 || c == 0x7F) return EndString(bytes, fresh, kind, i, i, false);
  }
  return UnfinishedString(fresh, kind, length, length);
}

// ESC [ ? ... final: bytes[0] to bytes[2] are ESC, [ and ?. Only the device
// attributes' answer (final c) ends the wait; any other is taken all the same.
AnswerMatch ScanPrivateCsi(const unsigned char* bytes, std::size_t length) {
  std::size_t i = 3;
  while (i < length && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;  // parameters
  while (i < length && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;  // intermediates
  if (i >= kLongestAnswer) return {};
  if (i == length) return {AnswerScan::Partial, 0};
  if (bytes[i] < 0x40 || bytes[i] > 0x7E) return {AnswerScan::Whole, i};  // broken off: that byte is a key
  if (bytes[i] == 'c') awaited = false;
  return {AnswerScan::Whole, i + 1};
}

}  // namespace

std::string_view AskCursorShape() {
  if (asked) return {};
  asked = true;
  awaited = true;
  askedAt = std::chrono::steady_clock::now();
  return "\x1bP$q q\x1b\\\x1b[c";
}

bool AnswersAwaited() { return awaited; }

int AnswersDueWithin() {
  if (!awaited) return 0;
  const auto left = askedAt + kAnswersDue - std::chrono::steady_clock::now();
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return milliseconds > 0 ? static_cast<int>(milliseconds) : 0;
}

AnswerMatch TakeTerminalAnswer(const unsigned char* bytes, std::size_t length) {
  if (length == 0) return {};
  if (openString != StringKind::None) return ScanString(bytes, length, 0, openString);
  if (length < 2 || bytes[0] != kEscape) return {};
  if (bytes[1] == '[') {
    if (length < 3) return {};
    return bytes[2] == '?' ? ScanPrivateCsi(bytes, length) : AnswerMatch{};
  }
  // ESC P, ESC ] and ESC \ are Alt with P, ] and \ too: strings only while
  // the answers are awaited, and only when more follows at once.
  if (!awaited) return {};
  if (bytes[1] == '\\') return {AnswerScan::Whole, 2};  // a terminator with no string
  if (bytes[1] != 'P' && bytes[1] != ']') return {};
  if (length == 2) return {AnswerScan::Introducer, 0};
  return ScanString(bytes, length, 2, bytes[1] == 'P' ? StringKind::Control : StringKind::Command);
}

bool StartsTerminalAnswer(const unsigned char* bytes, std::size_t length) {
  if (length < 2 || bytes[0] != kEscape) return false;
  if (bytes[1] == '[') return length >= 3 && bytes[2] == '?';
  return awaited && (bytes[1] == 'P' || bytes[1] == ']' || bytes[1] == '\\');
}

bool AnswerOpen() { return openString != StringKind::None; }

void GiveUpAnswer() { openString = StringKind::None; }

int ToldCursorShape() { return toldShape; }

void ResetTerminalAnswers() {
  asked = false;
  awaited = false;
  toldShape = -1;
  openString = StringKind::None;
}
