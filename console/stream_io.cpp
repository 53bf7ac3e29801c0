/*
 * Buffers bytes between the console code and the platform's reads and writes. FillInput loads up
 * to 4096 bytes and TakeInputByte hands them out singly; QueueOutput gathers output until
 * FlushOutput writes it in one call. TakeInputByte checks nothing, so InputBuffered() must be true
 * first.
 */
#include "console/stream_io.h"

#include <string>

#include "console/run_time_error.h"

namespace {

unsigned char inputBuffer[4096];
// Unread bytes run from inputStart up to, not including, inputEnd; equal indexes mean an empty
// buffer.
std::size_t inputStart = 0;
std::size_t inputEnd = 0;
std::string outputBuffer;

}  // namespace

InputWait WaitForInput(int milliseconds) {
  if (inputStart < inputEnd) return InputWait::Ready;
  return WaitForInputBytes(milliseconds);
}

InputFill FillInput() {
  if (inputStart < inputEnd) return InputFill::Bytes;
  std::size_t got = 0;
  const InputFill fill = ReadInputBytes(inputBuffer, sizeof inputBuffer, got);
  if (fill == InputFill::Bytes) {
    inputStart = 0;
    inputEnd = got;
  }
  return fill;
}

bool InputBuffered() { return inputStart < inputEnd; }

unsigned char TakeInputByte() {
  const unsigned char byte = inputBuffer[inputStart++];
  NoteInputByte(byte);
  return byte;
}

bool InputPending() { return inputStart < inputEnd || InputBytesWaiting(); }

void DiscardBufferedInput() {
  inputStart = inputEnd = 0;
  DiscardInputBytes();
}

void QueueOutput(std::string_view bytes) {
  if (StreamState().outputFailed) return;
  outputBuffer.append(bytes);
}

std::size_t QueuedOutput() { return outputBuffer.size(); }

void FlushOutput() {
  if (!outputBuffer.empty() && !StreamState().outputFailed) {
    try {
      WriteOutputBytes(outputBuffer);
    } catch (const RunTimeError&) {
      // Marked before the rethrow, so later output is dropped instead of raising the error again.
      MarkOutputFailed();
      outputBuffer.clear();
      throw;
    }
  }
  outputBuffer.clear();
}

void DiscardPendingOutput() { outputBuffer.clear(); }
