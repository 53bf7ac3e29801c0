// The renderer's draw and the terminal's size query as the terminal target
// links them: the linker sends the calls of DrawScreen and ioctl here
// (-Wl,--wrap), so that the check compares the terminal with the screen
// model after every draw, types the next key, and gives the terminal the
// size that the input chose.
#include <sys/ioctl.h>

#include <cstdarg>

#include "fuzz/fuzz_checks.h"

void RealDrawScreen() __asm__("__real__Z10DrawScreenv");
void WrappedDrawScreen() __asm__("__wrap__Z10DrawScreenv");
extern "C" int __real_ioctl(int fd, unsigned long request, ...);  // NOLINT(bugprone-reserved-identifier)
extern "C" int __wrap_ioctl(int fd, unsigned long request, ...);  // NOLINT(bugprone-reserved-identifier)

namespace {
[[maybe_unused]] const bool hooked = (fuzz_checks::terminalHooked = true);
}  // namespace

void WrappedDrawScreen() {
  const int bells = screenChanges.bells;
  RealDrawScreen();
  fuzz_checks::AfterDraw(bells);
}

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
