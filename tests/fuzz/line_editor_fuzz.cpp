// The line editor on arbitrary input, as redirected bytes and as a terminal's
// key sequences, beside a reference editor fed the same keys: after every key
// the same entry on the screen, the same cursor and cursor shape, the same
// bells and function-key row; at every line end the same entry.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckLineEditor, data, size);
}
