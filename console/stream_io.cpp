#include "console/stream_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console_state.h"
#include "console/run_time_error.h"
#include "console/signal_events.h"

namespace {

unsigned char inputBuffer[4096];
std::size_t inputStart = 0;
std::size_t inputEnd = 0;
std::string outputBuffer;

// Waits until the output can take bytes: a descriptor set non-blocking is
// only busy, not broken.
void WaitForOutput() {
  pollfd waiting{streams.outputFd, POLLOUT, 0};
  while (poll(&waiting, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

InputWait WaitForInput(int milliseconds) {
  if (inputStart < inputEnd) return InputWait::Ready;
  pollfd waiting[2] = {{streams.inputFd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const int ready = poll(waiting, 2, milliseconds);
  if (ready < 0) {
    if (errno == EINTR) return InputWait::Event;
    return InputWait::Ready;  // the read that follows reports the failure
  }
  if (ready == 0) return InputWait::Timeout;
  if (waiting[1].revents != 0) return InputWait::Event;
  return InputWait::Ready;
}

InputFill FillInput() {
  if (inputStart < inputEnd) return InputFill::Bytes;
  const ssize_t got = read(streams.inputFd, inputBuffer, sizeof inputBuffer);
  if (got > 0) {
    inputStart = 0;
    inputEnd = static_cast<std::size_t>(got);
    return InputFill::Bytes;
  }
  if (got == 0) return InputFill::End;
  if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return InputFill::Nothing;
  RaiseError(StreamErrorNumber(errno));
}

bool InputBuffered() { return inputStart < inputEnd; }

unsigned char TakeInputByte() {
  const unsigned char byte = inputBuffer[inputStart++];
  streams.lastInputByte = byte;
  return byte;
}

bool InputPending() {
  if (inputStart < inputEnd) return true;
  pollfd waiting{streams.inputFd, POLLIN, 0};
  return poll(&waiting, 1, 0) > 0;
}

void DiscardBufferedInput() { inputStart = inputEnd = 0; }

void QueueOutput(std::string_view bytes) {
  if (streams.outputFailed) return;
  outputBuffer.append(bytes);
}

std::size_t QueuedOutput() { return outputBuffer.size(); }

void FlushOutput() {
  std::size_t done = 0;
  while (done < outputBuffer.size() && !streams.outputFailed) {
    const ssize_t put = write(streams.outputFd, outputBuffer.data() + done, outputBuffer.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitForOutput();
    } else {
      const int failure = put < 0 ? errno : EIO;
      streams.outputFailed = true;
      outputBuffer.clear();
      RaiseError(StreamErrorNumber(failure));
    }
  }
  outputBuffer.clear();
}

void DiscardPendingOutput() { outputBuffer.clear(); }
