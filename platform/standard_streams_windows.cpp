#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "console/stream_state.h"
#include "platform/platform.h"

namespace {

void SetBinaryModes() {
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
}

// The standard streams carry bytes as they are from the first write on, the
// answers to the command line included.
[[maybe_unused]] const bool binaryFromTheStart = (SetBinaryModes(), true);

}  // namespace

void PrepareStandardStreams() { SetBinaryModes(); }

bool IsTerminal(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
}

bool TerminalDrawable() {
  // Tried and undone: the console's modes are saved and changed later, once.
  const HANDLE output = reinterpret_cast<HANDLE>(_get_osfhandle(StreamState().outputFd));
  DWORD mode = 0;
  if (!GetConsoleMode(output, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  if (!SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  SetConsoleMode(output, mode);
  return true;
}

bool WriteAllBytes(int fd, std::string_view bytes) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) || put == 0) {
      const DWORD failure = GetLastError();
      errno = failure == ERROR_DISK_FULL || failure == ERROR_HANDLE_DISK_FULL ? ENOSPC
              : failure == ERROR_BROKEN_PIPE || failure == ERROR_NO_DATA      ? EPIPE
                                                                              : EIO;
      return false;
    }
    bytes.remove_prefix(put);
  }
  return true;
}

int OpenFileForReading(const char* path) { return _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT); }

long ReadSomeBytes(int fd, char* buffer, std::size_t size) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD got = 0;
  if (ReadFile(handle, buffer, static_cast<DWORD>(size), &got, nullptr)) return static_cast<long>(got);
  // A pipe whose writer has gone is at its end.
  if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
  errno = EIO;
  return -1;
}

void CloseFile(int fd) { _close(fd); }

std::string LocaleCodeset() { return "UTF-8"; }

bool TerminalTellsCursorShape() { return false; }
