/*
 * Reads and writes descriptors without buffering, and asks the environment about the terminal and
 * its character set. A transfer that a signal interrupts is tried again; other failures go back to
 * the caller with `errno` as the system call set it.
 */
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

void PrepareStandardStreams() {
  // A closed pipe and a file grown to the size limit (ulimit -f) fail the
  // write, which the program reports, instead of ending it by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

bool TerminalDrawable() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

bool WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only a part: when 4 of 10 bytes are taken, the next round offers the
    // remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

int OpenFileForReading(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }

long ReadSomeBytes(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

void CloseFile(int fd) { close(fd); }

std::string LocaleCodeset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return {};
  const char* codeset = nl_langinfo(CODESET);
  // Copied before the locale is set back, since a later `setlocale` may overwrite the text that
  // `nl_langinfo` points to.
  std::string name = codeset != nullptr ? codeset : "";
  std::setlocale(LC_CTYPE, "C");
  return name;
}

bool TerminalTellsCursorShape() { return true; }
