#include "console/key_input.h"

#include <cstring>

#include "console/console_state.h"
#include "console/run_time_error.h"
#include "console/stream_io.h"
#include "console/terminal.h"

namespace {

constexpr int kEscapeDelayMs = 50;

// Bytes of a key sequence read but not yet decoded.
unsigned char pending[64];
std::size_t pendingLength = 0;

KeyPress ReadStreamByte() {
  KeyPress press;
  const int byte = ReadInputByte();
  if (byte < 0) {
    press.endOfInput = true;
    return press;
  }
  press.fromStream = true;
  press.followsReturn = console.lastInputByte == 13;
  console.lastInputByte = byte;
  press.key = Key{KeyId::Byte, static_cast<std::uint8_t>(byte), 0};
  return press;
}

// Decodes a key from the pending bytes and takes its bytes away; false when
// they are the start of a longer sequence and `complete` is false.
bool TakePendingKey(bool complete, Key& key) {
  const std::size_t used = DecodeKey(pending, pendingLength, complete, TerminalErase(), key);
  if (used == 0) return false;
  pendingLength -= used;
  std::memmove(pending, pending + used, pendingLength);
  return true;
}

KeyPress ReadTerminalKey() {
  KeyPress press;
  for (;;) {
    if (pendingLength > 0) {
      if (TakePendingKey(false, press.key)) return press;
      // The start of a longer sequence: its rest follows at once or never.
      if (pendingLength == sizeof pending || !WaitForInput(kEscapeDelayMs)) {
        TakePendingKey(true, press.key);
        return press;
      }
    } else if (!InputPending()) {
      DrawScreen();
    }
    const int byte = ReadInputByte();
    if (byte < 0) {
      if (pendingLength > 0) {
        TakePendingKey(true, press.key);
        return press;
      }
      press.endOfInput = true;
      return press;
    }
    pending[pendingLength++] = static_cast<unsigned char>(byte);
  }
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
  if (!console.inputIsTerminal) {
    if (!InputPending()) DrawScreen();
    return ReadStreamByte();
  }
  return ReadTerminalKey();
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
  DiscardTerminalInput();
  DiscardBufferedInput();
}
