// The whole program with its output a terminal of the size the input
// chooses, resized where the input says, and keys typed as terminals send
// them, a line at a time: after every draw the terminal as the written bytes
// leave it shows the screen model; the same session on redirected streams
// passes the session model and ends alike.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz_checks::TerminalFitsTheHangLimit(fuzz_checks::AsText(data, size))) return -1;
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckTerminal, data, size);
}
