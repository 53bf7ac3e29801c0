// UTF-8: one character decoded from the bytes that start with it, and a code
// point encoded.
#pragma once

#include <cstddef>
#include <cstdint>

enum class Utf8Status : std::uint8_t {
  Character,   // a well-formed character
  Incomplete,  // the start of a character whose bytes end too soon
  Invalid,     // no character: a byte that cannot start one, or a broken, overlong or out-of-range form
};

struct Utf8Character {
  Utf8Status status = Utf8Status::Invalid;
  char32_t codePoint = 0;  // with Character
  std::size_t length = 0;  // with Character: the bytes it takes
};

// Decodes the character at the start of `bytes` (`length` at least 1). ASCII
// is a character of one byte; overlong forms, surrogates and code points past
// U+10FFFF are invalid.
Utf8Character DecodeUtf8(const unsigned char* bytes, std::size_t length);

// Writes the UTF-8 of `codePoint` (at most U+10FFFF) to `out`, which has room
// for four bytes; returns the number of bytes.
constexpr std::size_t EncodeUtf8(char32_t codePoint, char* out) {
  const std::uint32_t c = codePoint;
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}
