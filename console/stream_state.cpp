/*
 * Changes the shared stream record; ResetStreams replaces it whole, so SetStreamKinds has to come
 * after it or its flags are lost.
 */
#include "console/stream_state.h"

using stream_state_detail::streams;

void ResetStreams(int inputFd, int outputFd) { streams = Streams{inputFd, outputFd}; }

void SetStreamKinds(bool inputIsTerminal, bool outputIsTerminal, bool terminalEchoes) {
  streams.inputIsTerminal = inputIsTerminal;
  streams.outputIsTerminal = outputIsTerminal;
  streams.terminalEchoes = terminalEchoes;
}

void MarkOutputFailed() { streams.outputFailed = true; }

void NoteInputByte(unsigned char byte) { streams.lastInputByte = byte; }
