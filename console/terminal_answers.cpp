#include "console/terminal_answers.h"

namespace {

constexpr unsigned char kEscape = 27;
// No answer the program asks for is longer; longer bytes are no answer.
constexpr std::size_t kLongestAnswer = 48;

bool asked = false;
bool awaited = false;
int toldShape = -1;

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

// ESC P ... ESC \: bytes[0] and bytes[1] are ESC and P.
AnswerMatch ScanShapeAnswer(const unsigned char* bytes, std::size_t length) {
  for (std::size_t i = 2; i < length; ++i) {
    if (i >= kLongestAnswer) return {AnswerScan::Whole, i};  // broken: dropped, never typed
    if (bytes[i] == kEscape) {
      if (i + 1 == length) return {AnswerScan::Partial, 0};
      if (bytes[i + 1] != '\\') return {AnswerScan::Whole, i};  // broken off: the ESC starts a key
      ReadShapeAnswer(bytes + 2, i - 2);
      return {AnswerScan::Whole, i + 2};
    }
    if (bytes[i] < 0x20) return {AnswerScan::Whole, i};
  }
  return {AnswerScan::Partial, 0};
}

// ESC [ ? numbers c: bytes[0] to bytes[2] are ESC, [ and ?.
AnswerMatch ScanDeviceAttributes(const unsigned char* bytes, std::size_t length) {
  for (std::size_t i = 3; i < length; ++i) {
    if (i >= kLongestAnswer) return {AnswerScan::None, 0};
    if (IsDigit(bytes[i]) || bytes[i] == ';') continue;
    if (bytes[i] != 'c') return {AnswerScan::None, 0};
    awaited = false;
    return {AnswerScan::Whole, i + 1};
  }
  return {AnswerScan::Partial, 0};
}

}  // namespace

std::string_view AskCursorShape() {
  if (asked) return {};
  asked = true;
  awaited = true;
  return "\x1bP$q q\x1b\\\x1b[c";
}

bool AnswersAwaited() { return awaited; }

AnswerMatch TakeTerminalAnswer(const unsigned char* bytes, std::size_t length) {
  if (length < 2 || bytes[0] != kEscape) return {};
  if (bytes[1] == 'P') return awaited ? ScanShapeAnswer(bytes, length) : AnswerMatch{};
  if (bytes[1] != '[' || length < 3 || bytes[2] != '?') return {};
  return ScanDeviceAttributes(bytes, length);
}

int ToldCursorShape() { return toldShape; }

void ResetTerminalAnswers() {
  asked = false;
  awaited = false;
  toldShape = -1;
}
