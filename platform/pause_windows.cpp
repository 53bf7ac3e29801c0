// A pause on Windows.
#include <windows.h>

#include "platform/platform.h"

void PauseMilliseconds(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }
