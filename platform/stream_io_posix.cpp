// The byte streams on POSIX: the descriptors read and written, a wait on the
// input woken by the signal events' pipe.
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "console/run_time_error.h"
#include "console/stream_state.h"
#include "platform/platform.h"
#include "platform/signal_wake_posix.h"
#include "platform/stream_error_number.h"
#include "platform/write_within_posix.h"

namespace {

// The output took nothing for the whole wait of a WriteWithin: the terminal
// does not read (a frozen emulator, a stalled link).
volatile bool outputStalled = false;

// How long an output is waited for while an end or a stop is pending.
constexpr int kEndingOutputMs = 100;

// Waits until the output can take bytes: a descriptor set non-blocking is
// only busy, not broken. A signal ends the wait, so that the caller sees its
// events.
void WaitForOutput() {
  pollfd waiting{StreamState().outputFd, POLLOUT, 0};
  poll(&waiting, 1, -1);
}

long MillisecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

InputWait WaitForInputBytes(int milliseconds) {
  pollfd waiting[2] = {{StreamState().inputFd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const int ready = poll(waiting, 2, milliseconds);
  if (ready < 0) {
    if (errno == EINTR) return InputWait::Event;
    return InputWait::Ready;  // the read that follows reports the failure
  }
  if (ready == 0) return InputWait::Timeout;
  if (waiting[1].revents != 0) return InputWait::Event;
  return InputWait::Ready;
}

InputFill ReadInputBytes(unsigned char* buffer, std::size_t size, std::size_t& got) {
  const ssize_t count = read(StreamState().inputFd, buffer, size);
  if (count > 0) {
    got = static_cast<std::size_t>(count);
    return InputFill::Bytes;
  }
  if (count == 0) return InputFill::End;
  if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return InputFill::Nothing;
  RaiseError(StreamErrorNumber(errno));
}

bool InputBytesWaiting() {
  pollfd waiting{StreamState().inputFd, POLLIN, 0};
  return poll(&waiting, 1, 0) > 0;
}

void DiscardInputBytes() {}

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

void WriteOutputBytes(std::string_view bytes) {
  const int fd = StreamState().outputFd;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (EndOrStopPending()) {
      // The last bytes before the end or the stop: written if the output
      // takes them, never waited for without bound.
      const std::string_view rest = bytes.substr(done);
      const std::size_t put = WriteWithin(fd, rest, kEndingOutputMs);
      if (put < rest.size() && errno != 0) RaiseError(StreamErrorNumber(errno));
      return;
    }
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;  // a pending end or stop is seen at the top
    } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitForOutput();
    } else {
      RaiseError(StreamErrorNumber(put < 0 ? errno : EIO));
    }
  }
  if (!bytes.empty()) outputStalled = false;
}
