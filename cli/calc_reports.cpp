#include "cli/calc_reports.h"

#include <cerrno>
#include <cstring>

#include "cli/shown_text.h"
#include "cli/usage_text.h"
#include "console/code_page.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

// A refused command line: the message and the usage on the standard error.
int Refuse(const std::string& message) {
  WriteAllBytes(kStandardError, "rurovi: " + message + "\n" + UsageText());
  return kExitUsage;
}

std::string Quoted(std::string_view text) {
  // Appended piece by piece: g++ 12 at -O3 warns falsely of an overlap in
  // "'" + std::string.
  std::string quoted(1, '\'');
  quoted += Shown(text);
  quoted += '\'';
  return quoted;
}

std::string MessageOf(int number) {
  std::string text;
  WriteGlyphs(ErrorMessage(number), Charset::Utf8, [&](std::string_view piece) { text += piece; });
  return text;
}

int Unwritable() {
  const int error = errno;
  WriteAllBytes(kStandardError,
                std::string("rurovi: cannot write the results: ") + std::strerror(error) + "\n");
  return kExitUnwritable;
}

int OutOfMemory() {
  WriteAllBytes(kStandardError, "rurovi: out of memory (" + MessageOf(kOutOfMemory) + ")\n");
  return ExitForError(kOutOfMemory);
}
