/*
 * Holds the character set in use, which stays UTF-8 unless the locale's codeset name, reduced to
 * one spelling, is a Latin one.
 */
#include "console/terminal_charset.h"

#include <string>

#include "platform/platform.h"

namespace {

Charset charset = Charset::Utf8;

}  // namespace

Charset TerminalCharset() { return charset; }

Charset CharsetOfCodeset(std::string_view codeset) {
  std::string name;
  for (const char c : codeset) {
    // Spellings differ between systems: "iso8859-15" and "ISO_8859-15" both become ISO885915.
    if (c == '-' || c == '_') continue;
    name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (name == "ISO88591" || name == "LATIN1") return Charset::Latin1;
  if (name == "ISO885915" || name == "LATIN9") return Charset::Latin9;
  return Charset::Utf8;
}

void ReadTerminalCharset() { charset = CharsetOfCodeset(LocaleCodeset()); }

void ResetTerminalCharset() { charset = Charset::Utf8; }
