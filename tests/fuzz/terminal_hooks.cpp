// The terminal's size query as the terminal target links it: the linker
// sends the C library's ioctl here (-Wl,--wrap=ioctl), so that the terminal
// has the size that the input chose.
#include <sys/ioctl.h>

#include <cstdarg>

#include "fuzz/fuzz_checks.h"

extern "C" int __real_ioctl(int fd, unsigned long request, ...);  // NOLINT(bugprone-reserved-identifier)
extern "C" int __wrap_ioctl(int fd, unsigned long request, ...);  // NOLINT(bugprone-reserved-identifier)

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
