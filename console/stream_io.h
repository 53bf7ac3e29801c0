// Byte input and output of the standard streams, buffered over the
// platform's reads and writes. Nothing here handles signals or draws: a wait
// that an event ends says so to its caller.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/stream_state.h"
#include "platform/platform.h"

// Waits until input can be taken, an event is recorded, or `milliseconds`
// have passed (-1: no limit). Returns Ready at once while bytes are buffered.
InputWait WaitForInput(int milliseconds);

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

// Forgets the queued bytes.
void DiscardPendingOutput();
