// The standard streams on the web page: in its terminal, the widget's keys
// and screen; in a calculation of its form, the batch's text as the input and
// the results and reports handed back to the form. There are no files.
#include <cerrno>

#include "platform/page_bridge_web.h"
#include "platform/platform.h"

void PrepareStandardStreams() {}

bool IsTerminal(int fd) { return PageIsTerminal() && (fd == kStandardInput || fd == kStandardOutput); }

bool TerminalDrawable() { return true; }

bool WriteAllBytes(int fd, std::string_view bytes) {
  PageWrite(fd, bytes.data(), bytes.size());
  return true;
}

int OpenFileForReading(const char*) {
  errno = ENOENT;
  return -1;
}

long ReadSomeBytes(int fd, char* buffer, std::size_t size) {
  if (fd != kStandardInput) {
    errno = EBADF;
    return -1;
  }
  return static_cast<long>(PageReadInput(buffer, size));
}

void CloseFile(int) {}

// The widget takes UTF-8.
std::string LocaleCodeset() { return "UTF-8"; }

// The widget keeps the cursor's shape of the page; nothing is asked of it.
bool TerminalTellsCursorShape() { return false; }
