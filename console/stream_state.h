// What the standard streams are: their descriptors, their kinds as the start
// found them, and what has become of them since (a failed output, the byte
// taken last). Only this module writes the record.
#pragma once

// The standard streams as the byte input and output keep them.
struct Streams {
  int inputFd = 0;
  int outputFd = 1;
  bool inputIsTerminal = false;   // keys are read raw from a terminal
  bool outputIsTerminal = false;  // a terminal that the screen is drawn on
  bool terminalEchoes = false;    // the output is a terminal in line mode that echoes the typing itself
  bool outputFailed = false;      // writing the output failed; nothing more goes to it
  int lastInputByte = -1;         // the byte of input taken last
};

namespace stream_state_detail {
// The record itself, written only by the functions below (stream_state.cpp).
inline Streams streams;
}  // namespace stream_state_detail

// The streams, to read: inline, since every byte and item written asks.
inline const Streams& StreamState() { return stream_state_detail::streams; }

// The streams at program start: `inputFd` and `outputFd`, neither of them a
// terminal, nothing failed, no byte taken.
void ResetStreams(int inputFd, int outputFd);

// What the start has found the streams to be.
void SetStreamKinds(bool inputIsTerminal, bool outputIsTerminal, bool terminalEchoes);

// Writing the output has failed: nothing more goes to it.
void MarkOutputFailed();

// The byte of input taken last.
void NoteInputByte(unsigned char byte);
