// The byte streams on the web page: the keys that the page has taken from its
// terminal widget, and the output shown in the widget. A wait lets the page
// run until a key comes.
#include <string_view>

#include "platform/page_bridge_web.h"
#include "platform/platform.h"

InputWait WaitForInputBytes(int milliseconds) {
  switch (PageWaitForKeys(milliseconds)) {
    case 0: return InputWait::Ready;
    case 1: return InputWait::Event;
    default: return InputWait::Timeout;
  }
}

// The page's keys never end: a read finds keys, or nothing yet.
InputFill ReadInputBytes(unsigned char* buffer, std::size_t size, std::size_t& got) {
  got = PageTakeKeys(buffer, size);
  return got > 0 ? InputFill::Bytes : InputFill::Nothing;
}

bool InputBytesWaiting() { return PageKeysWaiting(); }

void DiscardInputBytes() {}

void WriteOutputBytes(std::string_view bytes) { PageWrite(kStandardOutput, bytes.data(), bytes.size()); }
