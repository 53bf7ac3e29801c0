// The line editor on arbitrary input, as redirected bytes and as a terminal's
// key sequences: entries of at most 255 bytes, the cursor on the screen, the
// entry shown before the cursor when its line ends.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckLineEditor, data, size);
}
