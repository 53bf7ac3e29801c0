/*
 * Decodes one character: the lead byte fixes its length and the second byte's range, then each
 * further byte adds six bits.
 */
#include "console/utf8.h"

Utf8Character DecodeUtf8(const unsigned char* bytes, std::size_t length) {
  Utf8Character result;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {Utf8Status::Character, lead, 1};
  std::size_t size = 0;
  std::uint32_t codePoint = 0;
  unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return result;
  }
  for (std::size_t i = 1; i < size; ++i) {
    // Tested before the read, so nothing past `length` is touched: E2 82 alone is Incomplete, but
    // E0 80 is already Invalid.
    if (i == length) {
      result.status = Utf8Status::Incomplete;
      return result;
    }
    const unsigned char next = bytes[i];
    if (next < low || next > high) return result;
    // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (next & 0x3Fu);
    // The narrower range holds for the second byte only.
    low = 0x80;
    high = 0xBF;
  }
  return {Utf8Status::Character, static_cast<char32_t>(codePoint), size};
}
