#include "coils/shown_text.h"

#include <cstddef>

namespace {

// The length of the UTF-8 sequence of a printable character that starts
// `text`, or 0 when it starts with anything else: an invalid or overlong
// sequence, a surrogate, or a C1 control (which a terminal may obey).
std::size_t PrintableUtf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  const char32_t smallest = length == 2 ? 0xA0 : length == 3 ? 0x800 : 0x10000;
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string Shown(std::string_view argument) {
  constexpr const char* kHex = "0123456789ABCDEF";
  std::string shown;
  while (!argument.empty()) {
    const auto byte = static_cast<unsigned char>(argument[0]);
    std::size_t length = 1;
    if (byte >= 0x20 && byte < 0x7F) {
      shown += argument[0];
    } else if (byte >= 0x80 && (length = PrintableUtf8Length(argument)) > 0) {
      shown += argument.substr(0, length);
    } else {
      length = 1;
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0Fu];
    }
    argument.remove_prefix(length);
  }
  return shown;
}
