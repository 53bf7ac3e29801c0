#include "console/stream_io.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/run_time_error.h"
#include "console/signal_events.h"

namespace {

Streams streams;

unsigned char inputBuffer[4096];
std::size_t inputStart = 0;
std::size_t inputEnd = 0;
std::string outputBuffer;
// The output took nothing for the whole wait of a WriteWithin: the terminal
// does not read (a frozen emulator, a stalled link).
volatile bool outputStalled = false;

// How long an output is waited for while an end or a stop is pending.
constexpr int kEndingOutputMs = 100;

// Waits until the output can take bytes: a descriptor set non-blocking is
// only busy, not broken. A signal ends the wait, so that the caller sees its
// events.
void WaitForOutput() {
  pollfd waiting{streams.outputFd, POLLOUT, 0};
  poll(&waiting, 1, -1);
}

long MillisecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

const Streams& StreamState() { return streams; }

void ResetStreams(int inputFd, int outputFd) { streams = Streams{inputFd, outputFd}; }

void SetStreamKinds(bool inputIsTerminal, bool outputIsTerminal, bool terminalEchoes) {
  streams.inputIsTerminal = inputIsTerminal;
  streams.outputIsTerminal = outputIsTerminal;
  streams.terminalEchoes = terminalEchoes;
}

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

std::size_t WriteWithin(int fd, std::string_view bytes, int milliseconds) {
  const int flags = fcntl(fd, F_GETFL);
  const bool madeNonBlocking =
      flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  const long deadline = MillisecondsNow() + (outputStalled ? 0 : milliseconds);
  std::size_t done = 0;
  int failure = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const long left = deadline - MillisecondsNow();
      if (left <= 0) break;
      pollfd waiting{fd, POLLOUT, 0};
      poll(&waiting, 1, static_cast<int>(left));
    } else {
      failure = put < 0 ? errno : EIO;
      break;
    }
  }
  outputStalled = done < bytes.size() && failure == 0;
  if (madeNonBlocking) fcntl(fd, F_SETFL, flags);
  errno = failure;
  return done;
}

void FlushOutput() {
  std::size_t done = 0;
  while (done < outputBuffer.size() && !streams.outputFailed) {
    if (EndOrStopPending()) {
      // The last bytes before the end or the stop: written if the output
      // takes them, never waited for without bound.
      const std::string_view rest = std::string_view(outputBuffer).substr(done);
      const std::size_t put = WriteWithin(streams.outputFd, rest, kEndingOutputMs);
      if (put < rest.size() && errno != 0) {
        const int failure = errno;
        streams.outputFailed = true;
        outputBuffer.clear();
        RaiseError(StreamErrorNumber(failure));
      }
      break;
    }
    const ssize_t put = write(streams.outputFd, outputBuffer.data() + done, outputBuffer.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;  // a pending end or stop is seen at the top
    } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitForOutput();
    } else {
      const int failure = put < 0 ? errno : EIO;
      streams.outputFailed = true;
      outputBuffer.clear();
      RaiseError(StreamErrorNumber(failure));
    }
  }
  if (!outputBuffer.empty() && done == outputBuffer.size()) outputStalled = false;
  outputBuffer.clear();
}

void DiscardPendingOutput() { outputBuffer.clear(); }
