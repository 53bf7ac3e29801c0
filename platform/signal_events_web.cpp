// The events on the web page: only a new size of the terminal widget. A page
// has no signals, no stop and no end from outside (closing the page ends
// everything at once).
#include <emscripten.h>

#include "platform/page_bridge_web.h"
#include "platform/platform.h"

void InstallSignalEvents() {}

void RemoveSignalEvents() {}

void WaitForSignal(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }

// The widget never hangs up: nothing calls this on the page.
void RecordHangUp() {}

bool EndOrStopPending() { return false; }

int PendingEndSignal() { return 0; }

SignalEvents TakeSignalEvents() {
  SignalEvents events;
  events.resize = PageTakeResize();
  return events;
}

void StopProcess() {}
