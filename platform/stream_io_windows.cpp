// The byte streams on Windows: files, pipes and devices read and written
// with ReadFile and WriteFile; the console's keyboard read as key events,
// each key handed on as the bytes a terminal sends for it.
#include <io.h>
#include <windows.h>

#include <deque>
#include <string>

#include "console/key_encoding.h"
#include "console/run_time_error.h"
#include "console/stream_state.h"
#include "console/windows_key_events.h"
#include "platform/platform.h"
#include "platform/signal_events_windows.h"
#include "platform/stream_error_number.h"

namespace {

// The console's keys read and not yet handed on, each as its bytes. A key
// is handed on alone, all its bytes together, so that the decoder never
// joins two keys into one sequence.
std::deque<std::string> consoleKeys;

// How long a wait on a pipe sleeps between its looks at the pipe.
constexpr DWORD kPipePollMs = 2;
// The most times one held-down key is repeated in one record.
constexpr WORD kMostRepeats = 64;

HANDLE InputHandle() { return reinterpret_cast<HANDLE>(_get_osfhandle(StreamState().inputFd)); }
HANDLE OutputHandle() { return reinterpret_cast<HANDLE>(_get_osfhandle(StreamState().outputFd)); }

// The keyboard is read as key events while the screen is drawn on the
// console; otherwise a console is read as bytes, in its own line mode.
bool ReadsConsoleKeys() { return StreamState().inputIsTerminal; }

void QueueKeyEvent(const KEY_EVENT_RECORD& record) {
  ConsoleKeyEvent event;
  event.keyDown = record.bKeyDown != 0;
  event.virtualKey = record.wVirtualKeyCode;
  event.character = static_cast<char16_t>(record.uChar.UnicodeChar);
  event.controlState = record.dwControlKeyState;
  Key key;
  if (!TranslateKeyEvent(event, key)) return;
  const std::string bytes = EncodeKey(key);
  if (bytes.empty()) return;
  WORD repeats = record.wRepeatCount == 0 ? WORD{1} : record.wRepeatCount;
  if (repeats > kMostRepeats) repeats = kMostRepeats;
  for (WORD i = 0; i < repeats; ++i) consoleKeys.push_back(bytes);
}

// Takes every input record that waits in the console: keys into the queue,
// new buffer sizes as resizes; then a Ctrl+Break recorded by the control
// handler, as the interrupt key after the keys typed before it.
void TakeConsoleRecords() {
  const bool interrupted = TakeBreak();
  const HANDLE input = InputHandle();
  DWORD waiting = 0;
  while (GetNumberOfConsoleInputEvents(input, &waiting) && waiting > 0) {
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(input, records, 64, &got) || got == 0) return;
    for (DWORD i = 0; i < got; ++i) {
      if (records[i].EventType == KEY_EVENT) QueueKeyEvent(records[i].Event.KeyEvent);
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) RecordResize();
    }
  }
  if (interrupted) consoleKeys.push_back("\x03");
}

InputWait WaitForConsoleKeys(int milliseconds) {
  // A key comes whole: what is pending of a sequence is all there is.
  if (milliseconds >= 0) return InputWait::Timeout;
  for (;;) {
    TakeConsoleRecords();
    if (!consoleKeys.empty()) return InputWait::Ready;
    const HANDLE wake = SignalWakeEvent();
    const HANDLE handles[2] = {wake, InputHandle()};
    const DWORD first = wake != nullptr ? 0 : 1;
    const DWORD woken = WaitForMultipleObjects(2 - first, handles + first, FALSE, INFINITE);
    if (woken == WAIT_FAILED) return InputWait::Ready;  // the read that follows reports the failure
    if (woken == WAIT_OBJECT_0 + 0 && first == 0) return InputWait::Event;
  }
}

// A look into a pipe: true when bytes wait or the pipe has ended (its read
// then tells), false when it is empty; false too when the pipe cannot be
// looked into, with `blind` set.
bool PipeReadable(HANDLE input, bool& blind) {
  DWORD available = 0;
  blind = false;
  if (PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) return available > 0;
  if (GetLastError() == ERROR_BROKEN_PIPE) return true;
  blind = true;
  return false;
}

bool IsPipe(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_PIPE; }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

InputWait WaitForPipe(HANDLE input, int milliseconds) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    bool blind = false;
    if (PipeReadable(input, blind) || blind) return InputWait::Ready;
    const HANDLE wake = SignalWakeEvent();
    if (wake != nullptr && WaitForSingleObject(wake, 0) == WAIT_OBJECT_0) return InputWait::Event;
    if (milliseconds >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(milliseconds)) {
      return InputWait::Timeout;
    }
    if (wake != nullptr) {
      if (WaitForSingleObject(wake, kPipePollMs) == WAIT_OBJECT_0) return InputWait::Event;
    } else {
      Sleep(kPipePollMs);
    }
  }
}

}  // namespace

InputWait WaitForInputBytes(int milliseconds) {
  if (ReadsConsoleKeys()) return WaitForConsoleKeys(milliseconds);
  const HANDLE input = InputHandle();
  if (IsPipe(input)) return WaitForPipe(input, milliseconds);
  return InputWait::Ready;  // files and devices; a console's line input waits in its read
}

InputFill ReadInputBytes(unsigned char* buffer, std::size_t size, std::size_t& got) {
  if (ReadsConsoleKeys()) {
    TakeConsoleRecords();
    if (consoleKeys.empty()) return InputFill::Nothing;
    const std::string& bytes = consoleKeys.front();
    got = bytes.size() < size ? bytes.size() : size;
    bytes.copy(reinterpret_cast<char*>(buffer), got);
    consoleKeys.pop_front();
    return InputFill::Bytes;
  }
  DWORD count = 0;
  if (ReadFile(InputHandle(), buffer, static_cast<DWORD>(size), &count, nullptr)) {
    if (count == 0) return InputFill::End;
    got = count;
    return InputFill::Bytes;
  }
  const DWORD failure = GetLastError();
  if (failure == ERROR_BROKEN_PIPE || failure == ERROR_HANDLE_EOF) return InputFill::End;
  if (failure == ERROR_OPERATION_ABORTED) return InputFill::Nothing;
  RaiseError(StreamErrorNumber(static_cast<int>(failure)));
}

bool InputBytesWaiting() {
  if (ReadsConsoleKeys()) {
    TakeConsoleRecords();
    return !consoleKeys.empty();
  }
  const HANDLE input = InputHandle();
  if (IsPipe(input)) {
    bool blind = false;
    return PipeReadable(input, blind);
  }
  return !IsConsole(input);  // a file's read never waits; a console's line may
}

void DiscardInputBytes() {
  consoleKeys.clear();
  TakeBreak();  // a Ctrl+Break typed so far is forgotten with the keys
}

void WriteOutputBytes(std::string_view bytes) {
  constexpr std::size_t kMostAtOnce = std::size_t{1} << 20;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    const DWORD size = static_cast<DWORD>(left < kMostAtOnce ? left : kMostAtOnce);
    DWORD put = 0;
    if (WriteFile(OutputHandle(), bytes.data() + done, size, &put, nullptr) && put > 0) {
      done += put;
    } else {
      const DWORD failure = put == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_WRITE_FAULT : GetLastError();
      RaiseError(StreamErrorNumber(static_cast<int>(failure)));
    }
  }
}
