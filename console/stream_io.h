// Byte input and output of the standard streams, buffered. Nothing here
// handles signals or draws: a wait that a signal ends says so to its caller.
#pragma once

#include <string_view>

// The standard streams as the byte input and output keep them; only this
// module writes them.
struct Streams {
  int inputFd = 0;
  int outputFd = 1;
  bool inputIsTerminal = false;   // keys are read raw from a terminal
  bool outputIsTerminal = false;  // a terminal that the screen is drawn on
  bool terminalEchoes = false;    // the output is a terminal in line mode that echoes the typing itself
  bool outputFailed = false;      // writing the output failed; nothing more goes to it
  int lastInputByte = -1;         // the byte of input taken last
};

// The streams, to read.
const Streams& StreamState();

// The streams at program start: `inputFd` and `outputFd`, neither of them a
// terminal, nothing failed, no byte taken.
void ResetStreams(int inputFd, int outputFd);

// What the start has found the streams to be.
void SetStreamKinds(bool inputIsTerminal, bool outputIsTerminal, bool terminalEchoes);

enum class InputWait {
  Ready,    // input can be taken (bytes, or the end of the input)
  Event,    // a signal was recorded: its events are to be handled
  Timeout,  // nothing came within the time
};

// Waits until input can be taken, a signal is recorded, or `milliseconds`
// have passed (-1: no limit). Returns Ready at once while bytes are buffered.
InputWait WaitForInput(int milliseconds);

enum class InputFill {
  Bytes,    // bytes were read into the buffer
  End,      // the input has ended
  Nothing,  // nothing could be read now (an interrupted or non-blocking read)
};

// Reads what the input offers into the empty buffer. A failure of the device
// raises its run-time error.
InputFill FillInput();

// True while read-ahead bytes wait in the buffer.
bool InputBuffered();

// The next buffered byte; only while InputBuffered().
unsigned char TakeInputByte();

// True when a byte of input is already waiting (buffered or readable at once).
bool InputPending();

// Forgets every byte of input read ahead and not yet taken.
void DiscardBufferedInput();

// Queues bytes for the standard output.
void QueueOutput(std::string_view bytes);

// The number of bytes queued and not yet written.
std::size_t QueuedOutput();

// Writes the queued bytes. A failure of the device raises its run-time error;
// from then on output is dropped. While an end signal or a stop is pending,
// an output that takes nothing more for a short while is given up: what it
// has not taken is dropped, so that the end or the stop is not held up.
void FlushOutput();

// Writes `bytes` to `fd` without blocking, waiting for the output to take
// them at most `milliseconds` in all (none once an output has been given up
// and not written since). Returns the bytes written; what is left is dropped.
// Safe in a signal handler.
std::size_t WriteWithin(int fd, std::string_view bytes, int milliseconds);

// Forgets the queued bytes.
void DiscardPendingOutput();
