#include "console/key_encoding.h"

#include "console/code_page.h"

namespace {

// A byte of the code page as a terminal sends it: ASCII and the control codes
// as themselves, the rest as the UTF-8 of their glyph.
void AppendCharacter(std::string& bytes, unsigned char code) {
  if (code < 128) {
    bytes += static_cast<char>(code);
  } else {
    bytes += GlyphUtf8(code);
  }
}

// ESC [ then, with modifiers, the number and xterm's modifier parameter
// (1 plus the bits Shift 1, Alt 2, Ctrl 4), then the final byte.
std::string Csi(int number, std::uint8_t mods, char finalByte) {
  std::string bytes = "\x1b[";
  if (mods != 0 || number != 1) bytes += std::to_string(number);
  if (mods != 0) {
    bytes += ';';
    bytes += std::to_string(1 + mods);
  }
  bytes += finalByte;
  return bytes;
}

// The numbers of ESC [ n ~ for F1 to F12.
constexpr int kFunctionNumbers[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

}  // namespace

std::string EncodeKey(const Key& key) {
  std::string bytes;
  switch (key.id) {
    case KeyId::Byte: AppendCharacter(bytes, key.code); return bytes;
    case KeyId::Alt:
      bytes = "\x1b";
      AppendCharacter(bytes, key.code);
      return bytes;
    case KeyId::Up: return Csi(1, key.mods, 'A');
    case KeyId::Down: return Csi(1, key.mods, 'B');
    case KeyId::Right: return Csi(1, key.mods, 'C');
    case KeyId::Left: return Csi(1, key.mods, 'D');
    case KeyId::Keypad5: return Csi(1, key.mods, 'E');
    case KeyId::End: return Csi(1, key.mods, 'F');
    case KeyId::Home: return Csi(1, key.mods, 'H');
    case KeyId::BackTab: return Csi(1, key.mods, 'Z');
    case KeyId::Insert: return Csi(2, key.mods, '~');
    case KeyId::Delete: return Csi(3, key.mods, '~');
    case KeyId::PageUp: return Csi(5, key.mods, '~');
    case KeyId::PageDown: return Csi(6, key.mods, '~');
    case KeyId::Function:
      if (key.code < 1 || key.code > 12) return bytes;
      return Csi(kFunctionNumbers[key.code - 1], key.mods, '~');
    case KeyId::Unmapped: return "\xEF\xBF\xBD";  // U+FFFD, which no code page holds
    case KeyId::Unknown: return bytes;
  }
  return bytes;
}
