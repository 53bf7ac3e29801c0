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
// How long an answer of the terminal may take to come whole once it has
// begun: the terminal sends it at once, and what comes later is typed.
constexpr int kAnswerDelayMs = 200;
// How often a program away from its terminal looks whether the terminal is
// its own again: a shell that brings a running job to the foreground sends
// it no signal.
constexpr int kAwayCheckMs = 20;
// The most output kept back while more input is already waiting.
constexpr std::size_t kHeldOutput = 4096;

constexpr unsigned char kEscapeByte = 27;

// Bytes of a key sequence read but not yet decoded.
unsigned char pending[64];
std::size_t pendingLength = 0;
// A sequence longer than `pending` is being dropped, up to its final byte.
bool droppingSequence = false;

// What of an answer of the terminal the pending bytes begin with.
enum class AnswerWait : unsigned char {
  None,
  Introducer,  // ESC P or ESC ] alone: a string if more comes within the escape delay
  Rest,        // an answer whose end has not come
};
AnswerWait answerWait = AnswerWait::None;
std::chrono::steady_clock::time_point answerStart;

void DropPending(std::size_t count) {
  pendingLength -= count;
  std::memmove(pending, pending + count, pendingLength);
}

// Takes the terminal's answers off the front of the pending bytes. An answer
// whose time is up (`complete`) is given up and dropped whole: none of it is
// ever a key, and the bytes that come after it are keys again.
void TakePendingAnswers(bool complete) {
  const AnswerWait before = answerWait;
  answerWait = AnswerWait::None;
  while (pendingLength > 0) {
    const AnswerMatch answer = TakeTerminalAnswer(pending, pendingLength);
    if (answer.scan == AnswerScan::None) break;
    if (answer.scan == AnswerScan::Introducer) {
      if (!complete) answerWait = AnswerWait::Introducer;
      break;  // once nothing more has come it is Alt with its letter
    }
    if (answer.scan == AnswerScan::Partial) {
      if (!complete) {
        answerWait = AnswerWait::Rest;
        break;
      }
      GiveUpAnswer();
      pendingLength = 0;
      break;
    }
    DropPending(answer.length);
  }
  if (pendingLength == 0 && AnswerOpen()) {
    if (complete) {
      GiveUpAnswer();
    } else {
      answerWait = AnswerWait::Rest;
    }
  }
  if (answerWait != AnswerWait::None && before == AnswerWait::None) {
    answerStart = std::chrono::steady_clock::now();
  }
}

// Decodes a key from the pending bytes and takes its bytes away; false when
// they are the start of a longer sequence or answer and `complete` is false.
bool TakePendingKey(bool complete, Key& key) {
  TakePendingAnswers(complete);
  if (answerWait != AnswerWait::None || pendingLength == 0) return false;
  // An answer right after the Esc key: the Esc is a key of its own, not Alt
  // with the answer.
  if (pending[0] == kEscapeByte && StartsTerminalAnswer(pending + 1, pendingLength - 1)) {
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

// How long the pending bytes wait for more before they are taken as they
// are: -1 without end (nothing pending, or a character whose rest is still
// to come); 0 once an answer's time is up.
int PendingWaitMs() {
  if (answerWait != AnswerWait::None) {
    const int limit = answerWait == AnswerWait::Introducer ? kEscapeDelayMs : kAnswerDelayMs;
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - answerStart)
            .count();
    return spent >= limit ? 0 : static_cast<int>(limit - spent);
  }
  if (droppingSequence) return kEscapeDelayMs;
  if (pendingLength == 0 || AwaitsCharacterRest(pending, pendingLength, TerminalCharset())) return -1;
  return kEscapeDelayMs;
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
      // An answer whose time is up is given up before the bytes read since
      // are looked at: they are typed.
      if (answerWait != AnswerWait::None && PendingWaitMs() == 0 && TakePendingKey(true, press.key)) {
        return press;
      }
      if (DecodeBufferedKey(press.key)) return press;
    } else if (InputBuffered()) {
      const bool followsReturn = StreamState().lastInputByte == 13;
      return StreamByte(TakeInputByte(), followsReturn);
    }
    // Nothing to decode yet: the wait for more input.
    const int delay = PendingWaitMs();
    const bool timed = delay >= 0;
    if (delay == 0) {
      // An answer's time is up, however much more keeps coming.
      if (TakePendingKey(true, press.key)) return press;
      continue;
    }
    const bool inputWaiting = !timed && InputPending();
    if (!timed && !inputWaiting) DrawScreen();
    // With the next byte already readable the program does not wait, and what
    // it has queued goes out with the next write, in one piece; nothing is
    // held while it waits, and never more than a few kilobytes.
    if (!inputWaiting || QueuedOutput() >= kHeldOutput) FlushOutput();
    const InputWait wait = inputWaiting ? InputWait::Ready : WaitForInput(delay);
    if (wait == InputWait::Event) continue;
    if (wait == InputWait::Timeout) {
      // The rest of a sequence follows at once or never.
      droppingSequence = false;
      if (TakePendingKey(true, press.key)) return press;
      continue;
    }
    InputFill fill = InputFill::Nothing;
    try {
      fill = FillInput();
    } catch (const RunTimeError&) {
      // A read that fails as the terminal is lost to another job or hangs
      // up: the loss or the end signal decides.
      HandleConsoleEvents();
      if (TerminalAway()) continue;
      throw;
    }
    if (fill == InputFill::End) {
      // A terminal read raw gives nothing only once it has hung up: the end
      // is that of its hangup, whether or not its signal has come yet.
      if (StreamState().inputIsTerminal && ReadsRawKeys()) RecordHangUp();
      HandleConsoleEvents();
      droppingSequence = false;
      if (TakePendingKey(true, press.key)) return press;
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

void AwaitTerminalAnswers() {
  if (!StreamState().inputIsTerminal || TerminalAway()) return;
  for (;;) {
    // What has come is looked through first; keys typed after the end are dropped.
    while (AnswersAwaited() && (pendingLength > 0 || InputBuffered())) {
      while (pendingLength < sizeof pending && InputBuffered()) pending[pendingLength++] = TakeInputByte();
      TakePendingAnswers(false);
      if (answerWait == AnswerWait::None && pendingLength > 0) DropPending(1);
      if (answerWait != AnswerWait::None && !InputBuffered()) break;
    }
    const int due = AnswersDueWithin();
    if (!AnswersAwaited() || due == 0) return;
    const InputWait wait = WaitForInput(due);
    if (wait != InputWait::Ready || FillInput() == InputFill::End) return;
  }
}

void DiscardTypedKeys() {
  pendingLength = 0;
  droppingSequence = false;
  answerWait = AnswerWait::None;
  GiveUpAnswer();
  DiscardTerminalInput();
  DiscardBufferedInput();
}
