// The Windows console's key events translated into keys, and every key
// written back as a terminal's bytes and decoded again.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(more_checks::CheckKeyEvents, data, size);
}
