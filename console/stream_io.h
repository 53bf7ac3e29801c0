// Byte input and output of the standard streams, buffered.
#pragma once

#include <string_view>

// The next byte of the standard input, or -1 at its end. A failure of the
// device raises its run-time error. Pending output is written first.
int ReadInputByte();

// True when a byte of input is already waiting (read or readable at once).
bool InputPending();

// Forgets every byte of input read ahead and not yet taken.
void DiscardBufferedInput();

// Queues bytes for the standard output.
void WriteOutput(std::string_view bytes);

// Writes the queued bytes. A failure of the device raises its run-time error;
// from then on output is dropped.
void FlushOutput();

// Forgets the queued bytes.
void DiscardPendingOutput();

// Writes what is queued and ignores any failure: for the last words of the program.
void FlushOutputQuietly();

// Waits up to `milliseconds` for input; true when a byte is waiting.
bool WaitForInput(int milliseconds);
