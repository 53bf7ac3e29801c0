#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/platform.h"
#include "platform/signal_wake_posix.h"

namespace {

volatile sig_atomic_t stopPending = 0;
volatile sig_atomic_t resumePending = 0;
volatile sig_atomic_t resizePending = 0;
volatile sig_atomic_t endPending = 0;
volatile sig_atomic_t anyPending = 0;  // set with any of the above: nothing to drain while it is 0

int wakePipe[2] = {-1, -1};

constexpr int kRecordedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

void Wake() {
  const int savedErrno = errno;
  if (wakePipe[1] >= 0) {
    const char byte = 0;
    ssize_t ignored = write(wakePipe[1], &byte, 1);  // a full pipe already wakes
    (void)ignored;
  }
  errno = savedErrno;
}

void OnSignal(int signalNumber) {
  switch (signalNumber) {
    case SIGTSTP: stopPending = 1; break;
    case SIGCONT: resumePending = 1; break;
    case SIGWINCH: resizePending = 1; break;
    default:
      if (endPending == 0) endPending = signalNumber;
      break;
  }
  anyPending = 1;
  Wake();
}

void ClearPending() {
  stopPending = 0;
  resumePending = 0;
  resizePending = 0;
  endPending = 0;
  anyPending = 0;
}

void Install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked call returns and the events are seen
  sigaction(signalNumber, &action, nullptr);
}

// Moves a descriptor of the program's own above the standard ones: with 0, 1
// or 2 closed at the start, a new descriptor would take its number and be
// read or written as that stream.
int AboveStandardStreams(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

}  // namespace

void InstallSignalEvents() {
  if (wakePipe[0] < 0 && pipe(wakePipe) == 0) {
    for (int& fd : wakePipe) fd = AboveStandardStreams(fd);
    if (wakePipe[0] < 0 || wakePipe[1] < 0) {
      for (int& fd : wakePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
      }
    }
    for (int fd : wakePipe) {
      if (fd < 0) continue;
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  ClearPending();
  for (int signalNumber : kRecordedSignals) Install(signalNumber, OnSignal);
  // In the background a read fails and a write or a change of the settings
  // goes through, instead of stopping the program: it looks for itself
  // whether the terminal is its own.
  std::signal(SIGTTIN, SIG_IGN);
  std::signal(SIGTTOU, SIG_IGN);
}

void RemoveSignalEvents() {
  for (int signalNumber : kRecordedSignals) std::signal(signalNumber, SIG_DFL);
  std::signal(SIGTTIN, SIG_DFL);
  std::signal(SIGTTOU, SIG_DFL);
  for (int& fd : wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  ClearPending();
}

int SignalWakeFd() { return wakePipe[0]; }

void RecordHangUp() { OnSignal(SIGHUP); }

void WaitForSignal(int milliseconds) {
  if (anyPending != 0) return;
  pollfd waiting{wakePipe[0], POLLIN, 0};
  poll(&waiting, 1, milliseconds);
}

bool EndOrStopPending() { return endPending != 0 || stopPending != 0; }

int PendingEndSignal() { return endPending; }

SignalEvents TakeSignalEvents() {
  SignalEvents events;
  if (anyPending == 0) return events;  // the common case, with no system call
  anyPending = 0;
  // The pipe first: a signal that comes after it leaves its flags and a byte
  // for the next wait.
  if (wakePipe[0] >= 0) {
    char bytes[64];
    while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
  }
  if (stopPending) {
    stopPending = 0;
    events.stop = true;
  }
  if (resumePending) {
    resumePending = 0;
    events.resume = true;
  }
  if (resizePending) {
    resizePending = 0;
    events.resize = true;
  }
  events.endSignal = endPending;
  if (endPending != 0) anyPending = 1;  // an end stays pending
  return events;
}

void StopProcess() {
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Going on after SIGCONT.
  Install(SIGTSTP, OnSignal);
}
