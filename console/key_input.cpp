#include "console/key_input.h"

#include <cstring>

#include "console/console_events.h"
#include "console/console_state.h"
#include "console/renderer.h"
#include "console/run_time_error.h"
#include "console/signal_events.h"
#include "console/stream_io.h"
#include "console/terminal_charset.h"
#include "console/terminal_mode.h"

namespace {

constexpr int kEscapeDelayMs = 50;
// How often a program away from its terminal looks whether the terminal is
// its own again: a shell that brings a running job to the foreground sends
// it no signal.
constexpr int kAwayCheckMs = 20;
// The most output kept back while more input is already waiting.
constexpr std::size_t kHeldOutput = 4096;

// Bytes of a key sequence read but not yet decoded.
unsigned char pending[64];
std::size_t pendingLength = 0;
// A sequence longer than `pending` is being dropped, up to its final byte.
bool droppingSequence = false;

// Decodes a key from the pending bytes and takes its bytes away; false when
// they are the start of a longer sequence and `complete` is false.
bool TakePendingKey(bool complete, Key& key) {
  const std::size_t used =
      DecodeKey(pending, pendingLength, complete, TerminalErase(), key, TerminalCharset());
  if (used == 0) return false;
  pendingLength -= used;
  std::memmove(pending, pending + used, pendingLength);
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
    default: return -1;
  }
}

}  // namespace

KeyPress ReadKey() {
  for (;;) {
    HandleConsoleEvents();
    if (TerminalAway()) {
      // The keys typed now are the shell's: nothing is read until the
      // terminal is the program's again.
      WaitForSignal(kAwayCheckMs);
      continue;
    }
    KeyPress press;
    if (streams.inputIsTerminal) {
      if (DecodeBufferedKey(press.key)) return press;
    } else if (InputBuffered()) {
      const bool followsReturn = streams.lastInputByte == 13;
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
    const InputWait wait = inputWaiting ? InputWait::Ready : WaitForInput(inSequence ? kEscapeDelayMs : -1);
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
    if (press.endOfInput) throw ProgramExit{0};
    if (press.fromStream) return press.key.code;
    const int character = WaitKeyCharacter(press.key);
    if (character >= 0) return static_cast<unsigned char>(character);
  }
}

void DiscardTypedKeys() {
  pendingLength = 0;
  droppingSequence = false;
  DiscardTerminalInput();
  DiscardBufferedInput();
}
