#include "console/key_input.h"

#include <chrono>
#include <cstring>

#include "console/console_events.h"
#include "console/exit_status.h"
#include "console/renderer.h"
#include "console/run_time_error.h"
#include "console/stream_io.h"
#include "console/terminal_answers.h"
#include "console/terminal_charset.h"
#include "platform/platform.h"

namespace {

constexpr int kEscapeDelayMs = 50;
// How often a program away from its terminal looks whether the terminal is
// its own again: a shell that brings a running job to the foreground sends
// it no signal.
constexpr int kAwayCheckMs = 20;
// The most output kept back while more input is already waiting.
constexpr std::size_t kHeldOutput = 4096;

constexpr unsigned char kEscapeByte = 27;
// How long the rest of a terminal's answer is waited for once it has begun.
constexpr int kAnswerDelayMs = 1000;

// Bytes of a key sequence read but not yet decoded.
unsigned char pending[64];
std::size_t pendingLength = 0;
// A sequence longer than `pending` is being dropped, up to its final byte.
bool droppingSequence = false;
// The pending bytes begin with an answer of the terminal whose end has not come.
bool answerUnderWay = false;

void DropPending(std::size_t count) {
  pendingLength -= count;
  std::memmove(pending, pending + count, pendingLength);
}

// Takes the terminal's answers off the front of the pending bytes. An answer
// cut short (`complete`: nothing more came in time) is dropped whole: none of
// it is ever a key.
void TakePendingAnswers(bool complete) {
  answerUnderWay = false;
  while (pendingLength > 0) {
    const AnswerMatch answer = TakeTerminalAnswer(pending, pendingLength);
    if (answer.scan == AnswerScan::None) return;
    if (answer.scan == AnswerScan::Partial && !complete) {
      answerUnderWay = true;
      return;
    }
    DropPending(answer.scan == AnswerScan::Whole ? answer.length : pendingLength);
  }
}

// Decodes a key from the pending bytes and takes its bytes away; false when
// they are the start of a longer sequence or answer and `complete` is false.
bool TakePendingKey(bool complete, Key& key) {
  TakePendingAnswers(complete);
  if (answerUnderWay || pendingLength == 0) return false;
  // An answer right after the Esc key: the Esc is a key of its own, not Alt
  // with the answer.
  if (pending[0] == kEscapeByte && pendingLength > 1 &&
      TakeTerminalAnswer(pending + 1, pendingLength - 1).scan != AnswerScan::None) {
    key = Key{KeyId::Byte, kEscapeByte, 0};
    DropPending(1);
    return true;
  }
  const std::size_t used =
      DecodeKey(pending, pendingLength, complete, TerminalErase(), key, TerminalCharset());
  if (used == 0) return false;
  DropPending(used);
  return true;
}

// Moves buffered bytes into the pending sequence until they make a key.
bool DecodeBufferedKey(Key& key) {
  for (;;) {
    if (pendingLength > 0 && TakePendingKey(false, key)) return true;
    if (pendingLength == sizeof pending) {
      // No key is this long: the whole sequence is dropped, its tail too.
      pendingLength = 0;
      droppingSequence = true;
    }
    if (!InputBuffered()) return false;
    const unsigned char byte = TakeInputByte();
    if (droppingSequence) {
      if (byte >= 0x20 && byte <= 0x3F) continue;  // parameter and intermediate bytes
      droppingSequence = false;
      if (byte >= 0x40 && byte <= 0x7E) continue;  // the final byte
    }
    pending[pendingLength++] = byte;
  }
}

KeyPress StreamByte(unsigned char byte, bool followsReturn) {
  KeyPress press;
  press.fromStream = true;
  press.followsReturn = followsReturn;
  press.key = Key{KeyId::Byte, byte, 0};
  return press;
}

// What a key gives to the single-key wait: a character, 0, or nothing (-1).
int WaitKeyCharacter(const Key& key) {
  const bool ctrl = (key.mods & kCtrl) != 0;
  switch (key.id) {
    case KeyId::Byte: return key.code;
    case KeyId::Function:
    case KeyId::Up:
    case KeyId::Down:
    case KeyId::Left:
    case KeyId::Right:
    case KeyId::Home:
    case KeyId::End:
    case KeyId::Insert:
    case KeyId::Delete: return 0;
    case KeyId::PageDown: return ctrl ? 0 : -1;
    case KeyId::Alt:
      return ((key.code >= 'A' && key.code <= 'Z') || (key.code >= 'a' && key.code <= 'z')) ? 0 : -1;
    case KeyId::PageUp:
    case KeyId::BackTab:
    case KeyId::Keypad5:
    case KeyId::Unmapped:
    case KeyId::Unknown: return -1;
  }
  return -1;
}

KeySource keySource = nullptr;

}  // namespace

KeyPress ReadKey() { return keySource != nullptr ? keySource() : ReadTypedKey(); }

void SetKeySource(KeySource source) { keySource = source; }

KeyPress ReadTypedKey() {
  for (;;) {
    HandleConsoleEvents();
    if (TerminalAway()) {
      // The keys typed now are the shell's: nothing is read until the
      // terminal is the program's again.
      WaitForSignal(kAwayCheckMs);
      continue;
    }
    KeyPress press;
    if (StreamState().inputIsTerminal) {
      if (DecodeBufferedKey(press.key)) return press;
    } else if (InputBuffered()) {
      const bool followsReturn = StreamState().lastInputByte == 13;
      return StreamByte(TakeInputByte(), followsReturn);
    }
    // Nothing to decode yet: the wait for more input.
    const bool inSequence = pendingLength > 0 || droppingSequence;
    const bool inputWaiting = !inSequence && InputPending();
    if (!inSequence && !inputWaiting) DrawScreen();
    // With the next byte already readable the program does not wait, and what
    // it has queued goes out with the next write, in one piece; nothing is
    // held while it waits, and never more than a few kilobytes.
    if (!inputWaiting || QueuedOutput() >= kHeldOutput) FlushOutput();
    const int delay = answerUnderWay ? kAnswerDelayMs : inSequence ? kEscapeDelayMs : -1;
    const InputWait wait = inputWaiting ? InputWait::Ready : WaitForInput(delay);
    if (wait == InputWait::Event) continue;
    if (wait == InputWait::Timeout) {
      // The rest of a sequence follows at once or never.
      droppingSequence = false;
      if (pendingLength > 0 && TakePendingKey(true, press.key)) return press;
      continue;
    }
    if (FillInput() == InputFill::End) {
      droppingSequence = false;
      if (pendingLength > 0 && TakePendingKey(true, press.key)) return press;
      press.endOfInput = true;
      return press;
    }
  }
}

unsigned char WaitKey(CodePlace where) {
  MarkStatement(where);
  for (;;) {
    const KeyPress press = ReadKey();
    if (press.endOfInput) throw ProgramExit{kExitSuccess};
    if (press.fromStream) return press.key.code;
    const int character = WaitKeyCharacter(press.key);
    if (character >= 0) return static_cast<unsigned char>(character);
  }
}

void AwaitTerminalAnswers(int milliseconds) {
  if (!StreamState().inputIsTerminal || TerminalAway()) return;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // What has come is looked through first; keys typed after the end are dropped.
    while (AnswersAwaited() && (pendingLength > 0 || InputBuffered())) {
      while (pendingLength < sizeof pending && InputBuffered()) pending[pendingLength++] = TakeInputByte();
      TakePendingAnswers(false);
      if (!answerUnderWay && pendingLength > 0) DropPending(1);
    }
    if (!AnswersAwaited()) return;
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    if (spent >= milliseconds) return;
    const InputWait wait = WaitForInput(static_cast<int>(milliseconds - spent));
    if (wait == InputWait::Timeout) return;
    if (wait == InputWait::Ready && FillInput() == InputFill::End) return;
  }
}

void DiscardTypedKeys() {
  pendingLength = 0;
  droppingSequence = false;
  answerUnderWay = false;
  DiscardTerminalInput();
  DiscardBufferedInput();
}
