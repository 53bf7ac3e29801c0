// The terminal's size query and the locale's character set as the terminal
// target links them: the linker sends the C library's ioctl and nl_langinfo
// here (-Wl,--wrap), so that the terminal has the size and the character set
// that the input chose.
#include <langinfo.h>
#include <sys/ioctl.h>

#include <cstdarg>

#include "fuzz/fuzz_checks.h"

extern "C" int __real_ioctl(int fd, unsigned long request, ...);  // NOLINT(bugprone-reserved-identifier)
extern "C" int __wrap_ioctl(int fd, unsigned long request, ...);  // NOLINT(bugprone-reserved-identifier)
extern "C" char* __real_nl_langinfo(nl_item item);                // NOLINT(bugprone-reserved-identifier)
extern "C" char* __wrap_nl_langinfo(nl_item item);                // NOLINT(bugprone-reserved-identifier)

namespace {
[[maybe_unused]] const bool hooked = (fuzz_checks::terminalSizeHooked = true);
}  // namespace

extern "C" int __wrap_ioctl(int fd, unsigned long request, ...) {  // NOLINT(bugprone-reserved-identifier)
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  fuzz_checks::TerminalSize size{};
  if (request == TIOCGWINSZ && fuzz_checks::TerminalSizeOf(fd, size)) {
    auto* window = static_cast<winsize*>(argument);
    *window = winsize{};
    window->ws_row = static_cast<unsigned short>(size.rows);
    window->ws_col = static_cast<unsigned short>(size.columns);
    return 0;
  }
  return __real_ioctl(fd, request, argument);
}

extern "C" char* __wrap_nl_langinfo(nl_item item) {  // NOLINT(bugprone-reserved-identifier)
  static char latin1[] = "ISO-8859-1";
  if (item == CODESET && fuzz_checks::terminalRun != nullptr && fuzz_checks::terminalRun->latin1)
    return latin1;
  return __real_nl_langinfo(item);
}
