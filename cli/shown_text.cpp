#include "cli/shown_text.h"

#include <cstddef>

#include "console/utf8.h"

namespace {

// The length of the UTF-8 sequence of a printable character that starts
// `text`, or 0 when it starts with anything else: an invalid or overlong
// sequence, a surrogate, or a C1 control (which a terminal may obey).
std::size_t PrintableUtf8Length(std::string_view text) {
  const Utf8Character character =
      DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return character.status == Utf8Status::Character && character.codePoint >= 0xA0 ? character.length : 0;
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

std::string Quoted(std::string_view text) {
  // Appended piece by piece: g++ 12 at -O3 warns falsely of an overlap in
  // "'" + std::string.
  std::string quoted(1, '\'');
  quoted += Shown(text);
  quoted += '\'';
  return quoted;
}
