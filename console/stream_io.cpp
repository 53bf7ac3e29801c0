#include "console/stream_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console_state.h"
#include "console/run_time_error.h"
#include "console/terminal.h"

namespace {

unsigned char inputBuffer[4096];
std::size_t inputStart = 0;
std::size_t inputEnd = 0;
std::string outputBuffer;

}  // namespace

int ReadInputByte() {
  if (inputStart < inputEnd) return inputBuffer[inputStart++];
  FlushOutput();
  for (;;) {
    const ssize_t got = read(console.inputFd, inputBuffer, sizeof inputBuffer);
    if (got > 0) {
      inputStart = 1;
      inputEnd = static_cast<std::size_t>(got);
      return inputBuffer[0];
    }
    if (got == 0) return -1;
    if (errno == EINTR) {
      TerminalEvents();
      FlushOutput();
      continue;
    }
    RaiseError(StreamErrorNumber(errno));
  }
}

bool InputPending() {
  if (inputStart < inputEnd) return true;
  pollfd waiting{console.inputFd, POLLIN, 0};
  return poll(&waiting, 1, 0) > 0;
}

void DiscardBufferedInput() { inputStart = inputEnd = 0; }

void WriteOutput(std::string_view bytes) {
  if (console.outputFailed) return;
  outputBuffer.append(bytes);
}

void FlushOutput() {
  std::size_t done = 0;
  while (done < outputBuffer.size() && !console.outputFailed) {
    const ssize_t put = write(console.outputFd, outputBuffer.data() + done, outputBuffer.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      const int failure = put < 0 ? errno : EIO;
      console.outputFailed = true;
      outputBuffer.clear();
      RaiseError(StreamErrorNumber(failure));
    }
  }
  outputBuffer.clear();
}

void DiscardPendingOutput() { outputBuffer.clear(); }

void FlushOutputQuietly() {
  try {
    FlushOutput();
  } catch (const RunTimeError&) {
  }
}

bool WaitForInput(int milliseconds) {
  if (inputStart < inputEnd) return true;
  FlushOutput();
  pollfd waiting{console.inputFd, POLLIN, 0};
  return poll(&waiting, 1, milliseconds) > 0;
}
