// A pause on the web page, which runs on meanwhile.
#include <emscripten.h>

#include "platform/platform.h"

void PauseMilliseconds(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }
