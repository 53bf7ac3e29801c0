// A pause on POSIX: the whole time slept, whatever signal comes.
#include <time.h>

#include "platform/platform.h"

void PauseMilliseconds(int milliseconds) {
  timespec pause{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000};
  while (nanosleep(&pause, &pause) != 0) {
  }
}
