/*
 * Writes calc's failure reports to the standard error and pairs them with exit statuses, so that a
 * caller can report and return in one statement.
 */
#include "cli/calc_reports.h"

#include <cerrno>
#include <cstring>

#include "cli/usage_text.h"
#include "console/code_page.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

// A refused command line: the message and the usage on the standard error.
int Refuse(const std::string& message) {
  WriteAllBytes(kStandardError, "rurovi: " + message + "\n" + UsageText());
  return kExitUsage;
}

std::string MessageOf(int number) {
  std::string text;
  WriteGlyphs(ErrorMessage(number), Charset::Utf8, [&](std::string_view piece) { text += piece; });
  return text;
}

int Unwritable() {
  // Copied first, since building or writing the message may change errno.
  const int error = errno;
  WriteAllBytes(kStandardError,
                std::string("rurovi: cannot write the results: ") + std::strerror(error) + "\n");
  return kExitUnwritable;
}

int OutOfMemory() {
  WriteAllBytes(kStandardError, "rurovi: out of memory (" + MessageOf(kOutOfMemory) + ")\n");
  return ExitForError(kOutOfMemory);
}
